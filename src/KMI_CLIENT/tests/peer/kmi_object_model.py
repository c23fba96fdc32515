"""The controller model's object API (see kmi_controller.py, which serves these handlers): instances with
attributes of five kinds, their reads, writes and enumerations, transactions, events and the session API's
notifications.

Model members read from controller.json:
  instances      {"word1,word2": {"word3": {attribute: value}}}: a value is an integer (ids below 20000 and from
                 60000), a text (20000 to 39999), [three words] (a reference, 40000 to 49999), [two words] (a
                 pair, 50000 to 59999), or {"status": code} for an attribute the controller refuses; an attribute
                 the instance lacks reads status 33
  events         {"subscription:event": {"kind", "pair", "reference", "attributes", "count"}}: what procedures 72
                 to 74 answer; "count" (the attribute count of the header) defaults to the attributes' number
  waits          {subscription: event}: the event an event wait (71) answers
  notification   [four words]: what a notification wait (38) answers

The start procedures (57, 75, 85) answer ten numbers, the sixth the total of characters and the others tokens
that the fetch (58) must hand back in their order (else 98); the event ids (73) answer six numbers, the fourth
the total. The script's "elements" replaces the instance count a start answers, "fetch_total" the total and
"fetch_lengths" the text lengths of a fetch. A filtering start keeps the instances whose attribute equals the
filter value of each id with a non-zero filter word.
"""

from kmi_operations import pair, procedure_types, reference

WRONG_ORDER = 98
COUNT_MISMATCH = 97
MISSING_ATTRIBUTE = 33
UNKNOWN_OBJECT = 5
UNKNOWN = 4

MARKS = {
    36: 'L L', 37: 'L L', 38: 'L L L> L> L> L>', 44: 'L',
    54: 'L L L L>', 55: 'L L L L', 56: 'L L L L>',
    57: 'L L L L L<> L A(6) L> L> L> L> L> L> L> L> L> L>',
    58: 'L L L L L L L L L L L L L L L L L L L L L A>(9) A>(9) W>(6) A>(10) A>(10) T>(7) A>(11) P>(8) A>(12)',
    59: 'L L L L L L A(6) A(6) L A(9) A(9) L W(12) A>(6) A<>(9)',
    60: 'L L L L L L', 61: 'L L L L L L W(6)', 62: 'L L L L L L L L', 63: 'L L L L L L L',
    64: 'L L L L L L>', 65: 'L L L L L L W>(6)', 66: 'L L L L L L> L> L>', 67: 'L L L L L L> L>',
    68: 'L L> L L L L L L A(8)', 69: 'L L', 70: 'L L L', 71: 'L L L L>', 72: 'L L L L> P> T> L>',
    73: 'L L L L A>(4) L> L> L> L> L> L>',
    74: 'L L L L L L L L L L L L L A>(2) W>(6) A>(3) T>(7) P>(8)',
    75: 'L L L L> L A(5) L> L> L> L> L> L> L> L> L> L>',
    81: 'L L', 82: 'L L', 83: 'L L', 84: 'L L',
    85: 'L L L L L L> L L A(8) L A(10) L A(12) L W(14) L A(16) L A(18) L> L> L> L> L> L> L> L> L> L>',
}
TYPES = {procedure: procedure_types(marks)[1:] for procedure, marks in MARKS.items()}


def kind_of(attribute):
    if attribute < 20000 or attribute >= 60000:
        return 'integer'
    if attribute < 40000:
        return 'text'
    return 'reference' if attribute < 50000 else 'pair'


EMPTY = {'integer': 0, 'text': '', 'reference': [0, 0, 0], 'pair': [0, 0]}


def entry(attributes, attribute):
    """The status and value of an attribute of an instance or event."""
    value = attributes.get(str(attribute), {'status': MISSING_ATTRIBUTE})
    if isinstance(value, dict):
        return value['status'], EMPTY[kind_of(attribute)]
    return 0, value


def padded(values, count, empty):
    return (list(values) + [empty] * count)[:count]


class ObjectModel:
    def __init__(self, controller, text_of, units_of, words):
        self.controller = controller
        self.text_of, self.units_of, self.words = text_of, units_of, words
        self.next_subscription = 300

    @property
    def model(self):
        return self.controller.model

    def journal(self, procedure, **fields):
        self.controller.journal(procedure, **fields)

    def session(self, number):
        return self.controller.sessions.get(number)

    @staticmethod
    def answer(procedure, result, **outs):
        answer = TYPES[procedure][1]()
        for name, value in outs.items():
            answer[name] = value
        answer['result'] = result
        return answer.getData()

    def tokens(self, count):
        tokens = [self.controller.next_token + i for i in range(count)]
        self.controller.next_token += count
        return tokens

    # ---- Instances -------------------------------------------------------------------------------

    def selected(self, first, second):
        return self.model.setdefault('instances', {}).setdefault('%d,%d' % (first, second), {})

    def instance(self, first, second, third):
        return self.selected(first, second).get(str(third))

    def add_instance(self, stub, code):
        request = TYPES[54][0](stub)
        instances = self.selected(request['p2'], request['p3'])
        number = max([int(key) for key in instances] + [0]) + 1
        self.journal(54, session=request['p1'], selector='%d,%d' % (request['p2'], request['p3']))
        if not code:
            instances[str(number)] = {}
        return self.answer(54, code or 0, p4=0 if code else number)

    def remove_instance(self, stub, code):
        request = TYPES[55][0](stub)
        self.journal(55, session=request['p1'], reference='%d,%d,%d' % (request['p2'], request['p3'], request['p4']))
        found = self.selected(request['p2'], request['p3']).pop(str(request['p4']), None) is not None
        return self.answer(55, code or (0 if found else UNKNOWN_OBJECT))

    def instance_count(self, stub, code):
        request = TYPES[56][0](stub)
        self.journal(56, session=request['p1'], selector='%d,%d' % (request['p2'], request['p3']))
        return self.answer(56, code or 0, p4=len(self.selected(request['p2'], request['p3'])))

    def set_one(self, procedure, value_of):
        def handle(stub, code):
            request = TYPES[procedure][0](stub)
            value = value_of(request)
            self.journal(procedure, session=request['p1'],
                         reference='%d,%d,%d' % (request['p2'], request['p3'], request['p4']), id=request['p5'],
                         value=str(value).replace(' ', '_') or '-')
            attributes = self.instance(request['p2'], request['p3'], request['p4'])
            if attributes is None:
                return self.answer(procedure, code or UNKNOWN_OBJECT)
            if not code:
                attributes[str(request['p5'])] = value
            return self.answer(procedure, code or 0)
        return handle

    def get_one(self, procedure, outs):
        def handle(stub, code):
            request = TYPES[procedure][0](stub)
            self.journal(procedure, session=request['p1'],
                         reference='%d,%d,%d' % (request['p2'], request['p3'], request['p4']), id=request['p5'])
            attributes = self.instance(request['p2'], request['p3'], request['p4'])
            status, value = entry(attributes or {}, request['p5'])
            result = code or (status if attributes is not None else UNKNOWN_OBJECT)
            return self.answer(procedure, result, **outs(request, value))
        return handle

    # ---- Starts and the fetch --------------------------------------------------------------------

    def pend(self, session, instances, ids):
        """Keeps the values of the instances for the fetch; answers the instance count and the start's ten
        numbers."""
        answered = len(instances) if self.controller.elements is None else self.controller.elements
        values = [entry(attributes, attribute) for attributes in instances for attribute in ids]
        texts = [(status, value) for (status, value), attribute in zip(values, ids * len(instances))
                 if kind_of(attribute) == 'text']
        total = sum(len(value) + 1 for status, value in texts if status == 0)
        tokens = self.tokens(9)
        if session is not None:
            session['object_pending'] = {'instances': answered, 'ids': ids, 'values': values, 'tokens': tokens}
        if self.controller.fetch_total is not None:
            total = self.controller.fetch_total
        return answered, tokens[:5] + [total] + tokens[5:]

    def read_start(self, stub, code):
        request = TYPES[57][0](stub)
        ids = list(request['p7'])
        self.journal(57, session=request['p1'], reference='%d,%d,%d' % (request['p2'], request['p3'], request['p4']),
                     instances=request['p5'], ids=self.words(ids))
        selected = self.selected(request['p2'], request['p3'])
        numbers = sorted(int(key) for key in selected if int(key) >= request['p4'])[:request['p5']]
        session = self.session(request['p1'])
        answered, answers = self.pend(session, [selected[str(number)] for number in numbers], ids)
        outs = {'p%d' % (8 + i): number for i, number in enumerate(answers)}
        return self.answer(57, code or (0 if session else UNKNOWN), p5=answered, **outs)

    def enumeration_start(self, stub, code):
        request = TYPES[75][0](stub)
        ids = list(request['p6'])
        self.journal(75, session=request['p1'], selector='%d,%d' % (request['p2'], request['p3']),
                     ids=self.words(ids))
        return self.started(75, request, code, ids, self.selected(request['p2'], request['p3']), 'p4', 7)

    def filtering_start(self, stub, code):
        request = TYPES[85][0](stub)
        ids = list(request['p9'])
        self.journal(85, session=request['p1'], selector='%d,%d' % (request['p2'], request['p3']),
                     second='%d,%d' % (request['p4'], request['p5']), mode=request['p7'], ids=self.words(ids),
                     filter=request['p10'], words=self.words(request['p11']), integers=self.words(request['p13']),
                     pool=self.text_of(request['p15']).replace(' ', '_') or '-', pool_length=request['p14'],
                     references=self.words(request['p17']), pairs=self.words(request['p19']))
        wanted = self.filter_values(ids, request)
        selected = {key: attributes for key, attributes in self.selected(request['p2'], request['p3']).items()
                    if all(entry(attributes, attribute)[1] == value for attribute, value in wanted)}
        return self.started(85, request, code, ids, selected, 'p6', 20)

    def filter_values(self, ids, request):
        """The (attribute, value) pairs a filtering start asks to match."""
        integers, references, pairs = list(request['p13']), list(request['p17']), list(request['p19'])
        texts = ''.join(chr(unit) for unit in request['p15']).split('\0')
        wanted = []
        for attribute, word in zip(ids, request['p11']):
            kind = kind_of(attribute)
            if kind == 'integer':
                value = integers.pop(0)
            elif kind == 'text':
                value = texts.pop(0)
            elif kind == 'reference':
                value, references = references[:3], references[3:]
            else:
                value, pairs = pairs[:2], pairs[2:]
            if word:
                wanted.append((attribute, value))
        return wanted

    def started(self, procedure, request, code, ids, selected, count_name, first_answer):
        session = self.session(request['p1'])
        instances = [selected[key] for key in sorted(selected, key=int)]
        answered, answers = self.pend(session, instances, ids)
        outs = {'p%d' % (first_answer + i): number for i, number in enumerate(answers)}
        outs[count_name] = answered
        return self.answer(procedure, code or (0 if session else UNKNOWN), **outs)

    @staticmethod
    def by_kind(ids, values):
        """The values of every instance split by kind, each a list of (status, value)."""
        split = {'integer': [], 'text': [], 'reference': [], 'pair': []}
        for (status, value), attribute in zip(values, ids * (len(values) // max(len(ids), 1))):
            split[kind_of(attribute)].append((status, value))
        return split

    def texts_answered(self, texts, total):
        pool = ''.join(value + '\0' for status, value in texts if status == 0)
        lengths = [len(value) + 1 if status == 0 else 0 for status, value in texts]
        if self.controller.fetch_lengths is not None:
            lengths = list(self.controller.fetch_lengths)
        return self.units_of(pool, total), lengths

    def fetch(self, stub, code):
        request = TYPES[58][0](stub)
        self.journal(58, session=request['p1'], kinds=self.words([request['p%d' % i] for i in range(2, 6)]),
                     characters=request['p6'], values=self.words([request['p%d' % i] for i in range(9, 13)]))
        session = self.session(request['p1'])
        pending = session.pop('object_pending', None) if session else None
        if pending is None:
            return self.answer(58, code or UNKNOWN, **self.fetch_arrays(request, {}, []))
        ids, n = pending['ids'], pending['instances']
        counts = [sum(1 for attribute in ids if kind_of(attribute) == kind)
                  for kind in ('integer', 'text', 'reference', 'pair')]
        result = code or 0
        if [request['p%d' % i] for i in range(13, 22)] != pending['tokens']:
            result = code or WRONG_ORDER
        if [request['p%d' % i] for i in range(2, 6)] != counts or \
                [request['p%d' % i] for i in range(9, 13)] != [count * n for count in counts]:
            result = code or COUNT_MISMATCH
        return self.answer(58, result, **self.fetch_arrays(request, self.by_kind(ids, pending['values']), ids))

    def fetch_arrays(self, request, split, ids):
        integers, texts = split.get('integer', []), split.get('text', [])
        references, pairs = split.get('reference', []), split.get('pair', [])
        pool, lengths = self.texts_answered(texts, request['p6'])
        return {'p22': padded([value for _, value in integers], request['p9'], 0),
                'p23': padded([status for status, _ in integers], request['p9'], 0),
                'p24': pool,
                'p25': padded([status for status, _ in texts], request['p10'], 0),
                'p26': padded(lengths, request['p10'], 0),
                'p27': padded([reference(*value) for _, value in references], request['p7'], reference(0, 0, 0)),
                'p28': padded([status for status, _ in references], request['p11'], 0),
                'p29': padded([pair(*value) for _, value in pairs], request['p8'], pair(0, 0)),
                'p30': padded([status for status, _ in pairs], request['p12'], 0)}

    def set_attributes(self, stub, code):
        request = TYPES[59][0](stub)
        pool = ''.join(chr(unit) for unit in request['p13'])
        texts, offset = [], 0
        for length in request['p11']:
            texts.append(pool[offset:offset + length].split('\0', 1)[0])
            offset += length
        self.journal(59, session=request['p1'], reference='%d,%d,%d' % (request['p2'], request['p3'], request['p4']),
                     sent=request['p5'], integer_ids=self.words(request['p7']), integers=self.words(request['p8']),
                     text_ids=self.words(request['p10']), lengths=self.words(request['p11']),
                     text_statuses=self.words(request['p15']), pool_length=request['p12'],
                     texts='|'.join(text.replace(' ', '_') for text in texts) or '-')
        attributes = self.instance(request['p2'], request['p3'], request['p4'])
        refusals = self.model.get('write_statuses', {})
        for attribute, value in list(zip(request['p7'], request['p8'])) + list(zip(request['p10'], texts)):
            if attributes is not None and str(attribute) not in refusals:
                attributes[str(attribute)] = value
        integer_statuses = [refusals.get(str(attribute), 0) for attribute in request['p7']]
        text_statuses = [refusals.get(str(attribute), status) for attribute, status in
                         zip(request['p10'], request['p15'])]
        result = code or (0 if attributes is not None else UNKNOWN_OBJECT)
        return self.answer(59, result, p14=integer_statuses, p15=text_statuses)

    # ---- Transactions ----------------------------------------------------------------------------

    def transaction(self, procedure):
        def handle(stub, code):
            request = TYPES[procedure][0](stub)
            self.journal(procedure, connection=request['p1'], session=request['p2'])
            return self.answer(procedure, code or (0 if self.session(request['p2']) else UNKNOWN))
        return handle

    # ---- Events ----------------------------------------------------------------------------------

    def subscribe(self, stub, code):
        request = TYPES[68][0](stub)
        self.journal(68, session=request['p1'], kind=request['p3'], option=request['p4'],
                     pair='%d,%d' % (request['p5'], request['p6']), third=request['p7'], count=request['p8'],
                     ids=self.words(request['p9']))
        self.next_subscription += 1
        return self.answer(68, code or 0, p2=0 if code else self.next_subscription)

    def event_call(self, procedure, *names):
        def handle(stub, code):
            request = TYPES[procedure][0](stub)
            self.journal(procedure, **{name: request['p%d' % (i + 1)] for i, name in enumerate(names)})
            return self.answer(procedure, code or 0)
        return handle

    def event_wait(self, stub, code):
        request = TYPES[71][0](stub)
        self.journal(71, session=request['p1'], subscription=request['p2'], wait=request['p3'])
        event = self.model.get('waits', {}).get(str(request['p2']))
        return self.answer(71, code or (0 if event is not None else UNKNOWN_OBJECT), p4=event or 0)

    def event(self, request):
        return self.model.get('events', {}).get('%d:%d' % (request['p2'], request['p3']))

    def event_header(self, stub, code):
        request = TYPES[72][0](stub)
        self.journal(72, session=request['p1'], subscription=request['p2'], event=request['p3'])
        event = self.event(request) or {}
        count = event.get('count', len(event.get('attributes', {})))
        result = code or (0 if event else UNKNOWN_OBJECT)
        return self.answer(72, result, p4=event.get('kind', 0), p5=pair(*event.get('pair', [0, 0])),
                           p6=reference(*event.get('reference', [0, 0, 0])), p7=count)

    def event_ids(self, stub, code):
        request = TYPES[73][0](stub)
        self.journal(73, session=request['p1'], subscription=request['p2'], event=request['p3'], count=request['p4'])
        event = self.event(request) or {}
        attributes = event.get('attributes', {})
        ids = padded([int(attribute) for attribute in attributes], request['p4'], 0)
        values = [entry(attributes, attribute) for attribute in ids]
        total = sum(len(value) + 1 for (status, value), attribute in zip(values, ids) if kind_of(attribute) == 'text')
        tokens = self.tokens(5)
        session = self.session(request['p1'])
        if session is not None:
            session['event_pending'] = {'ids': ids, 'values': values, 'tokens': tokens}
        if self.controller.fetch_total is not None:
            total = self.controller.fetch_total
        numbers = tokens[:3] + [total] + tokens[3:]
        outs = {'p%d' % (6 + i): number for i, number in enumerate(numbers)}
        return self.answer(73, code or (0 if event else UNKNOWN_OBJECT), p5=ids, **outs)

    def event_values(self, stub, code):
        request = TYPES[74][0](stub)
        self.journal(74, session=request['p1'], kinds=self.words([request['p%d' % i] for i in range(2, 6)]),
                     characters=request['p6'])
        session = self.session(request['p1'])
        pending = session.pop('event_pending', None) if session else None
        split = self.by_kind(pending['ids'], pending['values']) if pending else {}
        result = code or (0 if pending else UNKNOWN)
        if pending and [request['p%d' % i] for i in range(9, 14)] != pending['tokens']:
            result = code or WRONG_ORDER
        integers, texts = split.get('integer', []), split.get('text', [])
        pool, lengths = self.texts_answered(texts, request['p6'])
        return self.answer(74, result, p14=padded([value for _, value in integers], request['p2'], 0), p15=pool,
                           p16=padded(lengths, request['p3'], 0),
                           p17=padded([reference(*value) for _, value in split.get('reference', [])], request['p7'],
                                      reference(0, 0, 0)),
                           p18=padded([pair(*value) for _, value in split.get('pair', [])], request['p8'],
                                      pair(0, 0)))

    # ---- Notifications of the session API --------------------------------------------------------

    def notification(self, procedure):
        def handle(stub, code):
            request = TYPES[procedure][0](stub)
            self.journal(procedure, session=request['p1'], kind=request['p2'])
            return self.answer(procedure, code or (0 if self.session(request['p1']) else UNKNOWN))
        return handle

    def notification_wait(self, stub, code):
        request = TYPES[38][0](stub)
        self.journal(38, connection=request['p1'], chunk=request['p2'])
        words = self.model.get('notification', [0, 0, 0, 0])
        return self.answer(38, code or 0, p3=words[0], p4=words[1], p5=words[2], p6=words[3])

    def client_ready(self, stub, code):
        request = TYPES[44][0](stub)
        self.journal(44, session=request['p1'])
        return self.answer(44, code or (0 if self.session(request['p1']) else UNKNOWN))

    def handlers(self):
        return {
            36: self.notification(36), 37: self.notification(37), 38: self.notification_wait, 44: self.client_ready,
            54: self.add_instance, 55: self.remove_instance, 56: self.instance_count, 57: self.read_start,
            58: self.fetch, 59: self.set_attributes,
            60: self.set_one(60, lambda r: r['p6']),
            61: self.set_one(61, lambda r: self.text_of(r['p7'])),
            62: self.set_one(62, lambda r: [r['p6'], r['p7'], r['p8']]),
            63: self.set_one(63, lambda r: [r['p6'], r['p7']]),
            64: self.get_one(64, lambda r, value: {'p6': value}),
            65: self.get_one(65, lambda r, value: {'p7': self.units_of(value, r['p6'])}),
            66: self.get_one(66, lambda r, value: {'p6': value[0], 'p7': value[1], 'p8': value[2]}),
            67: self.get_one(67, lambda r, value: {'p6': value[0], 'p7': value[1]}),
            68: self.subscribe, 69: self.event_call(69, 'session', 'subscription'),
            70: self.event_call(70, 'session', 'subscription', 'event'), 71: self.event_wait,
            72: self.event_header, 73: self.event_ids, 74: self.event_values, 75: self.enumeration_start,
            81: self.transaction(81), 82: self.transaction(82), 83: self.transaction(83), 84: self.transaction(84),
            85: self.filtering_start,
        }
