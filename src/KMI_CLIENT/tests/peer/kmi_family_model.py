"""The controller model's smaller session-API families (see kmi_controller.py, which serves these handlers):
media requests, internal jobs, settings sessions and transactions, users and the data store.

Model members read from controller.json:
  media_requests  {"kind:key": {attribute: value}}: what a media request answers; a missing attribute reads 33
  users           {name: number}: the users found by name; "accounts" decide a password check (0, else 12)
  user_values     {user: {attribute: value}}: the single user values; a missing one answers 5
  user_sessions   {user: [session id or {"status": code}, ...]}: a user's session list, fetched as integers
  locations       [path, ...]: the data store's locations
  files           {path: text}: its files, read and written as bytes of their characters
  moved_bytes     the byte count every read and write answers, in place of the true one
"""

from kmi_operations import procedure_types

UNKNOWN_OBJECT = 5
UNKNOWN = 4
MISSING_ATTRIBUTE = 33
REFUSED = 12

MARKS = {
    9: 'L L W(2) L W(4)', 10: 'L L W(2) L>', 13: 'L L L L>', 14: 'L L L L W>(4)', 15: 'L L L L> L>',
    28: 'L L L W(3)', 29: 'L L', 30: 'L L', 40: 'L L W(2)', 41: 'L L W(2) L L>', 42: 'L L',
    43: 'L L L B>(3) L>', 46: 'L L L L A(4) A>(4) A>(4)', 47: 'L L L B(3) L>', 48: 'L L W(2)', 49: 'L L W(2) L',
    50: 'L L W(2)',
}
TYPES = {procedure: procedure_types(marks)[1:] for procedure, marks in MARKS.items()}


class FamilyModel:
    def __init__(self, controller, text_of, units_of):
        self.controller = controller
        self.text_of, self.units_of = text_of, units_of
        self.open_files = {}
        self.next_file = 40

    @property
    def model(self):
        return self.controller.model

    def journal(self, procedure, **fields):
        self.controller.journal(procedure, **fields)

    def known(self, session):
        return session in self.controller.sessions

    @staticmethod
    def answer(procedure, result, **outs):
        answer = TYPES[procedure][1]()
        for name, value in outs.items():
            answer[name] = value
        answer['result'] = result
        return answer.getData()

    def request(self, procedure, stub):
        return TYPES[procedure][0](stub)

    # ---- Controller requests ---------------------------------------------------------------------

    def media_request(self, stub, code):
        request = self.request(46, stub)
        ids = list(request['p5'])
        self.journal(46, session=request['p1'], kind=request['p2'], key=request['p3'], count=request['p4'],
                     ids=','.join(str(i) for i in ids))
        attributes = self.model.get('media_requests', {}).get('%d:%d' % (request['p2'], request['p3']), {})
        entries = [attributes.get(str(i), {'status': MISSING_ATTRIBUTE}) for i in ids]
        values = [0 if isinstance(value, dict) else value for value in entries]
        statuses = [value['status'] if isinstance(value, dict) else 0 for value in entries]
        return self.answer(46, code or (0 if self.known(request['p1']) else UNKNOWN), p6=values, p7=statuses)

    def internal_job(self, stub, code):
        request = self.request(28, stub)
        self.journal(28, session=request['p1'], job=request['p2'], length=request['p3'],
                     text=self.text_of(request['p4']) or '-')
        return self.answer(28, code or (0 if self.known(request['p1']) else UNKNOWN))

    def settings(self, procedure):
        def handle(stub, code):
            request = self.request(procedure, stub)
            self.journal(procedure, session=request['p1'], mode=request['p2'])
            return self.answer(procedure, code or (0 if self.known(request['p1']) else UNKNOWN))
        return handle

    # ---- Users -----------------------------------------------------------------------------------

    def check_password(self, stub, code):
        request = self.request(9, stub)
        name = self.text_of(request['p3'])
        self.journal(9, session=request['p1'], name=name, name_length=request['p2'],
                     password_length=request['p4'])
        return self.answer(9, code or (0 if self.controller.account_known(name, self.text_of(request['p5']))
                                       else REFUSED))

    def user_by_name(self, stub, code):
        request = self.request(10, stub)
        name = self.text_of(request['p3'])
        self.journal(10, session=request['p1'], name=name, length=request['p2'])
        number = self.model.get('users', {}).get(name)
        return self.answer(10, code or (0 if number is not None else UNKNOWN_OBJECT), p4=number or 0)

    def user_value(self, request):
        return self.model.get('user_values', {}).get(str(request['p2']), {}).get(str(request['p3']))

    def user_integer(self, stub, code):
        request = self.request(13, stub)
        self.journal(13, session=request['p1'], user=request['p2'], id=request['p3'])
        value = self.user_value(request)
        return self.answer(13, code or (0 if value is not None else UNKNOWN_OBJECT),
                           p4=value if isinstance(value, int) else 0)

    def user_text(self, stub, code):
        request = self.request(14, stub)
        self.journal(14, session=request['p1'], user=request['p2'], id=request['p3'], capacity=request['p4'])
        value = self.user_value(request)
        return self.answer(14, code or (0 if value is not None else UNKNOWN_OBJECT),
                           p5=self.units_of(value if isinstance(value, str) else '', request['p4']))

    def user_sessions(self, stub, code):
        """Answers two tokens and leaves the list for the fetch, which must hand them back as S1, 0, S2, 0, 0."""
        request = self.request(15, stub)
        self.journal(15, session=request['p1'], user=request['p2'], count=request['p3'])
        listed = self.model.get('user_sessions', {}).get(str(request['p2']), [])
        entries = (listed + [{'status': MISSING_ATTRIBUTE}] * request['p3'])[:request['p3']]
        integers = [(entry['status'], 0) if isinstance(entry, dict) else (0, entry) for entry in entries]
        first, second = self.controller.next_token, self.controller.next_token + 1
        self.controller.next_token += 2
        session = self.controller.sessions.get(request['p1'])
        if session is not None:
            session['pending'] = {'instances': 1, 'integers': integers, 'texts': [],
                                  'tokens': [0, first, 0, second, 0]}
        return self.answer(15, code or (0 if session else UNKNOWN), p4=first, p5=second)

    # ---- Data store ------------------------------------------------------------------------------

    def location(self, procedure, change):
        def handle(stub, code):
            request = self.request(procedure, stub)
            path = self.text_of(request['p3'])
            fields = {'session': request['p1'], 'path': path, 'length': request['p2']}
            if procedure == 49:
                fields['creation'] = request['p4']
            self.journal(procedure, **fields)
            return self.answer(procedure, code or change(path))
        return handle

    def check_location(self, path):
        return 0 if path in self.model.get('locations', []) else UNKNOWN_OBJECT

    def create_location(self, path):
        self.model.setdefault('locations', []).append(path)
        return 0

    def remove_location(self, path):
        locations = self.model.get('locations', [])
        if path not in locations:
            return UNKNOWN_OBJECT
        locations.remove(path)
        return 0

    def delete_file(self, path):
        return 0 if self.model.get('files', {}).pop(path, None) is not None else UNKNOWN_OBJECT

    def open_file(self, stub, code):
        request = self.request(41, stub)
        path = self.text_of(request['p3'])
        self.journal(41, session=request['p1'], path=path, mode=request['p4'])
        if code or path not in self.model.get('files', {}):
            return self.answer(41, code or UNKNOWN_OBJECT, p5=0)
        self.next_file += 1
        self.open_files[self.next_file] = path
        return self.answer(41, 0, p5=self.next_file)

    def close_file(self, stub, code):
        request = self.request(42, stub)
        self.journal(42, session=request['p1'], file=request['p2'])
        return self.answer(42, code or (0 if self.open_files.pop(request['p2'], None) else UNKNOWN_OBJECT))

    def read_file(self, stub, code):
        request = self.request(43, stub)
        self.journal(43, session=request['p1'], file=request['p2'], capacity=request['p3'])
        path = self.open_files.get(request['p2'])
        content = self.model.get('files', {}).get(path, '').encode('latin-1')[:request['p3']]
        moved = self.model.get('moved_bytes', len(content))
        data = [bytes([b]) for b in content.ljust(request['p3'], b'\0')]
        return self.answer(43, code or (0 if path else UNKNOWN_OBJECT), p4=data, p5=moved)

    def write_file(self, stub, code):
        request = self.request(47, stub)
        content = b''.join(request['p4'])
        self.journal(47, session=request['p1'], file=request['p2'], size=request['p3'],
                     data=content.decode('latin-1').replace(' ', '_'))
        path = self.open_files.get(request['p2'])
        if path and not code:
            self.model['files'][path] = content.decode('latin-1')
        moved = self.model.get('moved_bytes', len(content))
        return self.answer(47, code or (0 if path else UNKNOWN_OBJECT), p5=moved)

    def handlers(self):
        return {
            9: self.check_password, 10: self.user_by_name, 13: self.user_integer, 14: self.user_text,
            15: self.user_sessions, 28: self.internal_job, 29: self.settings(29), 30: self.settings(30),
            40: self.location(40, self.check_location), 41: self.open_file, 42: self.close_file,
            43: self.read_file, 46: self.media_request, 47: self.write_file, 48: self.location(48, self.delete_file),
            49: self.location(49, self.create_location), 50: self.location(50, self.remove_location),
        }
