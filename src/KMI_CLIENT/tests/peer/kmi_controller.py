"""A controller model for the client library's tests, served by rpc_peer.py as another interface (its
"operations"). It keeps connections, the accounts it knows, sessions with their context handles, and answers
the procedures of connections and sessions as a controller would.

The model is read from controller.json beside the scenario file:
  version          the version text (id 20403) of every connection; "versions" by client type overrides it
  accounts         {user: password} that log in; any other login answers 35
  connection_integers, session_integers, session_texts, session_statuses   {id: value} of the information
                   queries; an id without a status reads status 0
  script           scripted answers, below

Scripted answers, also taken from script.json whenever a test writes one (the file is consumed); each entry
given replaces the one before:
  busy     {procedure: n}  the next n calls of the procedure fault as "server too busy"
  answers  {procedure: code}  the procedure answers this code and changes nothing
  stall    [procedure, ...]  the procedure is never answered
  drop     [procedure, ...]  the procedure closes the connection
  fetch_total     the character total the prepare step announces, in place of the true one
  fetch_lengths   the text lengths a fetch answers, in place of the true ones

Every call is written to journal.txt as one line, its procedure number first, then key=value fields. The
model checks what only it can see: a fetch must hand the prepare step's numbers back in their order (else 98),
and each count of the prepare step must be its array's length, so that a read of integers alone sends a text
request of length 0 (else 97).
"""

import json
import os
import sys
import threading
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from impacket.dcerpc.v5.dtypes import LONG  # noqa: E402
from kmi_operations import INTERFACE, call, longs  # noqa: E402,F401
from ndr_operations import CHARS, CONTEXT, LONGS  # noqa: E402

PEER = sys.modules['__main__']
FOLDER = os.path.dirname(os.path.abspath(sys.argv[1]))
SERVER_TOO_BUSY = 0x1C010014
WRONG_ORDER = 98
COUNT_MISMATCH = 97
LOGIN_REFUSED = 35
UNKNOWN = 4

Request0 = call((('p1', LONG), ('p2', LONG), ('p3', CHARS), ('p4', LONG), ('p5', CHARS), ('p6', LONG),
                 ('p7', CHARS), ('p8', LONG), ('p9', CHARS), ('p10', LONG), ('p11', LONG), ('p12', CHARS)))
Answer0 = call(longs('p1', 'result'))
Request2 = call((('p1', LONG), ('p3', LONG), ('p4', LONG), ('p5', CHARS), ('p6', LONG), ('p7', CHARS)))
Answer2 = call((('p2', CONTEXT), ('p3', LONG), ('result', LONG)))
Request53 = call((('p1', LONG), ('p2', CONTEXT)))
Answer53 = call((('p2', CONTEXT), ('result', LONG)))
RequestInfo = call(longs('p1', 'p2'))
AnswerInteger = call(longs('p3', 'result'))
RequestText = call(longs('p1', 'p2', 'p3'))
AnswerText = call((('p4', CHARS), ('result', LONG)))
Request8 = call((('p1', LONG), ('p2', LONG), ('p3', LONGS), ('p4', LONG), ('p5', LONGS)))
Answer8 = call(longs('p6', 'p7', 'p8', 'p9', 'p10', 'p11', 'result'))
Request17 = call(longs(*['p%d' % i for i in range(1, 11)]))
Answer17 = call((('p11', LONGS), ('p12', LONGS), ('p13', LONGS), ('p14', LONGS), ('p15', CHARS), ('result', LONG)))
Request51 = call(longs(*['p%d' % i for i in range(1, 13)]))
Answer51 = call((('p13', LONGS), ('p14', LONGS), ('p15', LONGS), ('p16', LONGS), ('p17', CHARS), ('result', LONG)))
Request76 = call((('p1', LONG), ('p2', LONG), ('p3', CHARS), ('p4', LONG), ('p5', CHARS), ('p6', LONG),
                  ('p7', CHARS), ('p8', LONG), ('p9', CHARS), ('p10', LONG), ('p11', CHARS), ('p12', LONG),
                  ('p13', LONG)))
Answer76 = call((('p11', CHARS), ('p12', LONG), ('result', LONG)))
Request79 = call((('p1', LONG), ('p2', LONG), ('p3', CHARS), ('p4', LONG), ('p5', CHARS), ('p6', LONG),
                  ('p7', LONG)))
Answer79 = call(longs('p7', 'result'))
RequestOne = call(longs('p1'))
RequestTwo = call(longs('p1', 'p2'))
AnswerResult = call(longs('result'))


def text_of(units):
    """A sent text up to its NUL."""
    characters = ''.join(chr(unit) for unit in units)
    return characters.split('\0', 1)[0]


def units_of(characters, count):
    units = [ord(c) for c in characters][:count]
    return units + [0] * (count - len(units))


def result_only(code):
    answer = AnswerResult()
    answer['result'] = code
    return answer.getData()


class Controller:
    def __init__(self):
        with open(os.path.join(FOLDER, 'controller.json')) as model_file:
            self.model = json.load(model_file)
        self.lock = threading.Lock()
        self.busy = {}
        self.answers = {}
        self.stalls = set()
        self.drops = set()
        self.fetch_total = None
        self.fetch_lengths = None
        self.take_script(self.model.get('script', {}))
        self.connections = {}  # number: client type
        self.sessions = {}  # number: {'connection', 'context', 'user', 'pending'}
        self.next_connection = 1000
        self.next_session = 2000
        self.next_token = 7

    def take_script(self, script):
        if 'busy' in script:
            self.busy = {int(procedure): count for procedure, count in script['busy'].items()}
        if 'answers' in script:
            self.answers = {int(procedure): code for procedure, code in script['answers'].items()}
        if 'stall' in script:
            self.stalls = set(script['stall'])
        if 'drop' in script:
            self.drops = set(script['drop'])
        self.fetch_total = script.get('fetch_total', self.fetch_total)
        self.fetch_lengths = script.get('fetch_lengths', self.fetch_lengths)

    def read_script_file(self):
        path = os.path.join(FOLDER, 'script.json')
        if os.path.exists(path):
            with open(path) as script_file:
                script = json.load(script_file)
            os.remove(path)
            self.take_script(script)

    def journal(self, procedure, **fields):
        line = ' '.join([str(procedure)] + ['%s=%s' % item for item in fields.items()])
        with open(os.path.join(FOLDER, 'journal.txt'), 'a') as journal_file:
            journal_file.write(line + '\n')

    def serve(self, procedure, handler):
        """The procedure's handler behind the scripted answers."""
        def handle(stub):
            with self.lock:
                self.read_script_file()
                if procedure in self.stalls:
                    raise PEER.Stall()
                if procedure in self.drops:
                    raise PEER.Drop()
                if self.busy.get(procedure, 0) > 0:
                    self.busy[procedure] -= 1
                    self.journal(procedure, busy=1)
                    return PEER.Fault(SERVER_TOO_BUSY)
                return handler(stub, self.answers.get(procedure))
        return handle

    def version_of(self, client_type):
        return self.model.get('versions', {}).get(client_type, self.model.get('version', '221.0.2006.081'))

    # ---- Connections -----------------------------------------------------------------------------

    def connect(self, stub, code):
        request = Request0(stub)
        client_type = text_of(request['p5'])
        self.journal(0, proposed=request['p1'], computer=text_of(request['p3']), client=client_type.replace(' ', '_'),
                     sequence=text_of(request['p7']), endpoint=text_of(request['p9']), kind=request['p10'],
                     version=text_of(request['p12']))
        answer = Answer0()
        answer['p1'] = request['p1']
        answer['result'] = code or 0
        if not code:
            self.next_connection += 1
            self.connections[self.next_connection] = client_type
            answer['p1'] = self.next_connection
        return answer.getData()

    def disconnect(self, stub, code):
        number = RequestOne(stub)['p1']
        self.journal(1, connection=number)
        if code:
            return result_only(code)
        return result_only(0 if self.connections.pop(number, None) is not None else UNKNOWN)

    def connection_integer(self, stub, code):
        request = RequestInfo(stub)
        self.journal(4, connection=request['p1'], id=request['p2'])
        answer = AnswerInteger()
        answer['p3'] = self.model.get('connection_integers', {}).get(str(request['p2']), 0)
        answer['result'] = code or 0
        return answer.getData()

    def connection_text(self, stub, code):
        request = RequestText(stub)
        self.journal(5, connection=request['p1'], id=request['p2'])
        answer = AnswerText()
        client_type = self.connections.get(request['p1'])
        value = self.version_of(client_type) if request['p2'] == 20403 else ''
        answer['p4'] = units_of(value, request['p3'])
        answer['result'] = code or (0 if client_type is not None else UNKNOWN)
        return answer.getData()

    def start_connection(self, stub, code):
        request = Request76(stub)
        self.journal(76, kind=request['p1'], sequence=text_of(request['p3']), endpoint=text_of(request['p5']),
                     host=text_of(request['p7']) or '-', client=text_of(request['p9']).replace(' ', '_'),
                     capacity=request['p10'], data=text_of(request['p11']) or '-', keepalive=request['p13'])
        answer = Answer76()
        answer['p11'] = units_of('answered ' + text_of(request['p11']), request['p10'])
        answer['p12'] = request['p12']
        answer['result'] = code or 0
        if code in (None, 0, -1005):
            self.next_connection += 1
            self.connections[self.next_connection] = text_of(request['p9'])
            answer['p12'] = self.next_connection
        return answer.getData()

    def end_connection(self, stub, code):
        number = RequestOne(stub)['p1']
        self.journal(77, connection=number)
        if code:
            return result_only(code)
        return result_only(0 if self.connections.pop(number, None) is not None else UNKNOWN)

    def keep_alive(self, stub, code):
        number = RequestOne(stub)['p1']
        self.journal(78, connection=number)
        return result_only(code or (0 if number in self.connections else UNKNOWN))

    # ---- Sessions --------------------------------------------------------------------------------

    def account_known(self, user, password):
        return self.model.get('accounts', {}).get(user) == password

    def open_session(self, connection, user, context):
        self.next_session += 1
        self.sessions[self.next_session] = {'connection': connection, 'context': context, 'user': user}
        return self.next_session

    def login(self, stub, code):
        request = Request2(stub)
        user = text_of(request['p5'])
        known = self.account_known(user, text_of(request['p7']))
        self.journal(2, connection=request['p1'], user=user or '-', proposed=request['p3'], known=int(known))
        answer = Answer2()
        answer['p2'] = CONTEXT()
        answer['p3'] = request['p3']
        if code or not known or request['p1'] not in self.connections:
            answer['result'] = code or LOGIN_REFUSED
            return answer.getData()
        context = uuid.uuid4().bytes_le
        answer['p2']['uuid'] = context
        answer['p3'] = self.open_session(request['p1'], user, context)
        answer['result'] = 0
        return answer.getData()

    def logout_older(self, stub, code):
        number = RequestOne(stub)['p1']
        self.journal(3, session=number)
        if code:
            return result_only(code)
        return result_only(0 if self.sessions.pop(number, None) is not None else UNKNOWN)

    def logout(self, stub, code):
        request = Request53(stub)
        session = self.sessions.get(request['p1'])
        matches = session is not None and session['context'] == request['p2']['uuid']
        self.journal(53, session=request['p1'], context=int(matches))
        answer = Answer53()
        answer['p2'] = CONTEXT()
        if code or not matches:
            answer['p2']['uuid'] = request['p2']['uuid']
            answer['result'] = code or UNKNOWN
            return answer.getData()
        del self.sessions[request['p1']]
        answer['result'] = 0
        return answer.getData()

    def start_session(self, stub, code):
        request = Request79(stub)
        user = text_of(request['p3'])
        known = self.account_known(user, text_of(request['p5']))
        self.journal(79, connection=request['p1'], user=user or '-', option=request['p6'], proposed=request['p7'])
        answer = Answer79()
        answer['p7'] = request['p7']
        if code or not known or request['p1'] not in self.connections:
            answer['result'] = code or LOGIN_REFUSED
            return answer.getData()
        answer['p7'] = self.open_session(request['p1'], user, None)
        answer['result'] = 0
        return answer.getData()

    def end_session(self, stub, code):
        request = RequestTwo(stub)
        self.journal(80, connection=request['p1'], session=request['p2'])
        if code:
            return result_only(code)
        return result_only(0 if self.sessions.pop(request['p2'], None) is not None else UNKNOWN)

    def session_integer(self, stub, code):
        request = RequestInfo(stub)
        self.journal(6, session=request['p1'], id=request['p2'])
        answer = AnswerInteger()
        answer['p3'] = self.model.get('session_integers', {}).get(str(request['p2']), 0)
        answer['result'] = code or (0 if request['p1'] in self.sessions else UNKNOWN)
        return answer.getData()

    def session_text(self, stub, code):
        request = RequestText(stub)
        self.journal(7, session=request['p1'], id=request['p2'])
        answer = AnswerText()
        answer['p4'] = units_of(self.model.get('session_texts', {}).get(str(request['p2']), ''), request['p3'])
        answer['result'] = code or (0 if request['p1'] in self.sessions else UNKNOWN)
        return answer.getData()

    # ---- Prepare and fetch -----------------------------------------------------------------------

    def values_of(self, ids):
        """Statuses and values of the session's attributes: integers, then texts (with their NUL)."""
        statuses = self.model.get('session_statuses', {})
        integers = [(statuses.get(str(i), 0), self.model.get('session_integers', {}).get(str(i), 0))
                    for i in ids if i < 20000]
        texts = [(statuses.get(str(i), 0), self.model.get('session_texts', {}).get(str(i), '') + '\0')
                 for i in ids if i >= 20000]
        return integers, texts

    def prepare(self, stub, code):
        request = Request8(stub)
        integer_ids, text_ids = list(request['p3']), list(request['p5'])
        self.journal(8, session=request['p1'], integers=request['p2'], texts=request['p4'])
        answer = Answer8()
        tokens = [self.next_token + i for i in range(5)]
        self.next_token += 5
        _, texts = self.values_of(text_ids)
        total = sum(len(value) for status, value in texts if status == 0)
        answer['p6'] = total if self.fetch_total is None else self.fetch_total
        for name, token in zip(('p7', 'p8', 'p9', 'p10', 'p11'), tokens):
            answer[name] = token
        session = self.sessions.get(request['p1'])
        answer['result'] = code or (0 if session else UNKNOWN)
        if session:
            session['pending'] = (integer_ids + text_ids, tokens)
        if request['p2'] != len(integer_ids) or request['p4'] != len(text_ids):
            answer['result'] = COUNT_MISMATCH
        return answer.getData()

    def fetched(self, request, procedure, code):
        """The fetch's arrays for the session's pending read, and its result."""
        session = self.sessions.get(request['p1'])
        passed = [request['p%d' % i] for i in range(2, 7)]
        self.journal(procedure, session=request['p1'], instances=request['p7'], integers=request['p8'],
                     texts=request['p9'], characters=request['p10'])
        if not session or 'pending' not in session:
            return [], [], [], [], [], code or UNKNOWN
        ids, tokens = session.pop('pending')
        integers, texts = self.values_of(ids)
        pool = ''.join(value for status, value in texts if status == 0)
        lengths = [len(value) if status == 0 else 0 for status, value in texts]
        if self.fetch_lengths is not None:
            lengths = list(self.fetch_lengths)
        result = code or (0 if passed == tokens[1:] + tokens[:1] else WRONG_ORDER)
        return ([status for status, _ in integers], [value for _, value in integers],
                [status for status, _ in texts], lengths, units_of(pool, request['p10']), result)

    def fetch_older(self, stub, code):
        request = Request17(stub)
        integer_statuses, integer_values, text_statuses, lengths, pool, result = self.fetched(request, 17, code)
        answer = Answer17()
        answer['p11'], answer['p12'], answer['p13'], answer['p14'] = lengths, integer_statuses, text_statuses, \
            integer_values
        answer['p15'] = pool
        answer['result'] = result
        return answer.getData()

    def fetch(self, stub, code):
        request = Request51(stub)
        integer_statuses, integer_values, text_statuses, lengths, pool, result = self.fetched(request, 51, code)
        answer = Answer51()
        answer['p13'], answer['p14'], answer['p15'], answer['p16'] = lengths, integer_statuses, text_statuses, \
            integer_values
        answer['p17'] = pool
        answer['result'] = result
        return answer.getData()


def operations():
    controller = Controller()
    handlers = {0: controller.connect, 1: controller.disconnect, 2: controller.login, 3: controller.logout_older,
                4: controller.connection_integer, 5: controller.connection_text, 6: controller.session_integer,
                7: controller.session_text, 8: controller.prepare, 17: controller.fetch_older, 51: controller.fetch,
                53: controller.logout, 76: controller.start_connection, 77: controller.end_connection,
                78: controller.keep_alive, 79: controller.start_session, 80: controller.end_session}
    return {procedure: controller.serve(procedure, handler) for procedure, handler in handlers.items()}
