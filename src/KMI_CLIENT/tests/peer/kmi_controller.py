"""A controller model for the client library's tests, served by rpc_peer.py as another interface (its
"operations"). It keeps connections, the accounts it knows, sessions with their context handles, and answers
the procedures of connections and sessions as a controller would.

The model is read from controller.json beside the scenario file:
  version          the version text (id 20403) of every connection; "versions" by client type overrides it
  accounts         {user: password} that log in; any other login answers 35
  connection_integers, session_integers, session_texts, session_statuses   {id: value} of the information
                   queries; an id without a status reads status 0
  objects          {class: {index words joined by ",": {attribute: value}}}: the objects of the attribute
                   families; a value is an integer, a text, or {"status": code} for an attribute the controller
                   refuses; an attribute the object lacks reads status 33, an object that is missing answers 5
  defaults         the same for the default values
  lists            {"class:key": [first array, second array]}: the device lists
  write_statuses   {attribute: code}: writes of the attribute come back with this status and change nothing
  results          {"procedure:key": [element, ...]}: what a result-set start (12, 16, 27, 34, 39) or a
                   single-record query (11, 20, 26) finds, each element {attribute: value} as in objects; the key
                   is the numbers in front of the ids joined by "," (the path for 39, empty for 12); a query
                   without a record answers 5
  jobs             {job: {attribute: value}}: the single job values of procedures 18, 19, 21 and 22
  script           scripted answers, below

Scripted answers, also taken from script.json whenever a test writes one (the file is consumed); each entry
given replaces the one before:
  busy     {procedure: n}  the next n calls of the procedure fault as "server too busy"
  answers  {procedure: code}  the procedure answers this code and changes nothing
  once     {procedure: [code, ...]}  the next calls of the procedure answer these codes, one each, and change
           nothing; then the procedure answers as before
  stall    [procedure, ...]  the procedure is never answered
  delay    {procedure: ms}  the procedure is answered that many milliseconds late
  hold     [procedure, ...]  a call of the procedure waits until the test releases it: the model writes
           held-<procedure> beside the journal and answers once release-<procedure> is there (both are then
           removed), or after HOLD_BOUND seconds
  drop     [procedure, ...]  the procedure closes the connection
  fetch_total     the character total the prepare step announces, in place of the true one
  fetch_lengths   the text lengths a fetch answers, in place of the true ones
  set      {class: {index: {attribute: value}}}  merged into the objects
  elements        the element count a result-set start answers, in place of the true one

The object API, events and notifications are modelled in kmi_object_model.py; media requests, internal jobs,
settings sessions, users and the data store in kmi_family_model.py.

Every call is written to journal.txt as one line, its procedure number first, then key=value fields. The
model checks what only it can see: a fetch must hand the prepare step's numbers back in their order (else 98),
and each count of the prepare step must be its array's length, so that a read of integers alone sends a text
request of length 0 (else 97).
"""

import json
import os
import sys
import threading
import time
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from impacket.dcerpc.v5.dtypes import LONG  # noqa: E402
from kmi_operations import INTERFACE, call, longs  # noqa: E402,F401
from kmi_family_model import FamilyModel  # noqa: E402
from kmi_object_model import ObjectModel  # noqa: E402
from ndr_operations import CHARS, CONTEXT, LONGS  # noqa: E402

PEER = sys.modules['__main__']
FOLDER = os.path.dirname(os.path.abspath(sys.argv[1]))
SERVER_TOO_BUSY = 0x1C010014
# The longest a held call waits for its release, so that a test that never releases it cannot keep the peer.
HOLD_BOUND = 30
WRONG_ORDER = 98
COUNT_MISMATCH = 97
INSTANCE_MISMATCH = 96
MISSING_ATTRIBUTE = 33
UNKNOWN_OBJECT = 5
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
Request31 = call((('p1', LONG), ('p2', LONG), ('p3', LONG), ('p4', LONG), ('p5', LONG), ('p6', LONG),
                  ('p7', LONGS), ('p8', LONG), ('p9', LONGS), ('p10', LONG)))
Answer31 = call(longs('p11', 'p12', 'p13', 'p14', 'p15', 'p16', 'result'))
Request52 = call(longs('p1', 'p2', 'p3', 'p4', 'p5') + (('p6', LONGS), ('p7', LONG), ('p8', LONGS)) +
                 longs('p9', 'p10', 'p11', 'p12') + (('p13', LONGS), ('p14', LONG), ('p15', CHARS), ('p16', LONG),
                                                     ('p17', LONGS), ('p19', LONGS)))
Answer52 = call((('p18', LONGS), ('p19', LONGS), ('result', LONG)))
Request32 = call(longs('p1', 'p2', 'p3', 'p4', 'p5') + (('p6', LONGS), ('p7', LONG), ('p8', LONGS)) +
                 longs('p9', 'p10') + (('p11', LONGS), ('p12', LONG), ('p13', CHARS), ('p14', LONG), ('p15', LONGS),
                                       ('p17', LONGS)))
Answer32 = call((('p16', LONGS), ('p17', LONGS), ('result', LONG)))
Request33 = call(longs('p1', 'p2', 'p3'))
Answer33 = call(longs('p4', 'result'))
Request35 = call(longs('p1', 'p2', 'p3', 'p4', 'p6'))
Answer35 = call((('p5', LONGS), ('p7', LONGS), ('p8', LONG), ('result', LONG)))
Request23 = call(longs('p1', 'p2', 'p3') + (('p4', LONGS), ('p5', LONGS), ('p6', LONGS)) + longs('p7', 'p8') +
                 (('p9', LONGS), ('p10', LONGS), ('p11', CHARS), ('p12', LONGS)))
Answer23 = call((('p6', LONGS), ('p12', LONGS), ('result', LONG)))
Request18 = call(longs('p1', 'p2', 'p3'))
AnswerInteger4 = call(longs('p4', 'result'))
Request19 = call(longs('p1', 'p2', 'p3', 'p4'))
AnswerText5 = call((('p5', CHARS), ('result', LONG)))
Request21 = call(longs('p1', 'p2', 'p3', 'p4'))
Request22 = call(longs('p1', 'p2', 'p3', 'p4') + (('p5', CHARS),))
Request24 = call(longs('p1', 'p2', 'p3') + (('p4', CHARS),))
Request45 = call(longs('p1', 'p2', 'p3') + (('p4', LONGS),))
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


def words(values):
    """A list of numbers as one journal field."""
    return ','.join(str(value) for value in values) or '-'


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
        self.once = {}
        self.stalls = set()
        self.delays = {}
        self.holds = set()
        self.drops = set()
        self.fetch_total = None
        self.fetch_lengths = None
        self.elements = None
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
        if 'once' in script:
            self.once = {int(procedure): list(codes) for procedure, codes in script['once'].items()}
        if 'stall' in script:
            self.stalls = set(script['stall'])
        if 'drop' in script:
            self.drops = set(script['drop'])
        if 'delay' in script:
            self.delays = {int(procedure): ms for procedure, ms in script['delay'].items()}
        if 'hold' in script:
            self.holds = set(script['hold'])
        for object_class, objects in script.get('set', {}).items():
            for index, attributes in objects.items():
                self.model.setdefault('objects', {}).setdefault(object_class, {}).setdefault(index, {}).update(
                    attributes)
        self.elements = script.get('elements', self.elements)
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
                delay = self.delays.get(procedure, 0)
                held = procedure in self.holds
            # Outside the lock, so that calls on other connections are answered meanwhile.
            if held:
                self.hold(procedure)
            time.sleep(delay / 1000)
            with self.lock:
                if procedure in self.stalls:
                    raise PEER.Stall()
                if procedure in self.drops:
                    raise PEER.Drop()
                if self.busy.get(procedure, 0) > 0:
                    self.busy[procedure] -= 1
                    self.journal(procedure, busy=1)
                    return PEER.Fault(SERVER_TOO_BUSY)
                if self.once.get(procedure):
                    return handler(stub, self.once[procedure].pop(0))
                return handler(stub, self.answers.get(procedure))
        return handle

    @staticmethod
    def hold(procedure):
        """Tells the test that a call of the procedure waits, and waits for its release."""
        held = os.path.join(FOLDER, 'held-%d' % procedure)
        release = os.path.join(FOLDER, 'release-%d' % procedure)
        # A release left from an earlier call must not let this one go at once.
        if os.path.exists(release):
            os.remove(release)
        open(held, 'w').close()
        deadline = time.monotonic() + HOLD_BOUND
        while not os.path.exists(release) and time.monotonic() < deadline:
            time.sleep(0.01)
        for path in (held, release):
            if os.path.exists(path):
                os.remove(path)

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

    def session_values(self, ids):
        """Statuses and values of the session's attributes: integers, then texts (with their NUL)."""
        statuses = self.model.get('session_statuses', {})
        integers = [(statuses.get(str(i), 0), self.model.get('session_integers', {}).get(str(i), 0))
                    for i in ids if i < 20000]
        texts = [(statuses.get(str(i), 0), self.model.get('session_texts', {}).get(str(i), '') + '\0')
                 for i in ids if i >= 20000]
        return integers, texts

    def pend(self, session, instances, integers, texts):
        """Keeps a prepared read for the session's fetch; answers the prepare step's total and tokens."""
        tokens = [self.next_token + i for i in range(5)]
        self.next_token += 5
        total = sum(len(value) for status, value in texts if status == 0)
        if session:
            session['pending'] = {'instances': instances, 'integers': integers, 'texts': texts, 'tokens': tokens}
        return (total if self.fetch_total is None else self.fetch_total), tokens

    def prepare(self, stub, code):
        request = Request8(stub)
        integer_ids, text_ids = list(request['p3']), list(request['p5'])
        self.journal(8, session=request['p1'], integers=request['p2'], texts=request['p4'])
        answer = Answer8()
        session = self.sessions.get(request['p1'])
        integers, texts = self.session_values(integer_ids + text_ids)
        total, tokens = self.pend(session, 1, integers, texts)
        answer['p6'] = total
        for name, token in zip(('p7', 'p8', 'p9', 'p10', 'p11'), tokens):
            answer[name] = token
        answer['result'] = code or (0 if session else UNKNOWN)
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
        pending = session.pop('pending')
        integers, texts, tokens = pending['integers'], pending['texts'], pending['tokens']
        pool = ''.join(value for status, value in texts if status == 0)
        lengths = [len(value) if status == 0 else 0 for status, value in texts]
        if self.fetch_lengths is not None:
            lengths = list(self.fetch_lengths)
        result = code or (0 if passed == tokens[1:] + tokens[:1] else WRONG_ORDER)
        if not code and request['p7'] != pending['instances']:
            result = INSTANCE_MISMATCH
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

    # ---- Attribute families ----------------------------------------------------------------------

    def object_of(self, object_class, index, mode=1):
        objects = self.model.get('objects' if mode else 'defaults', {}).get(str(object_class), {})
        return objects.get(','.join(str(word) for word in index))

    @staticmethod
    def attribute_entry(attributes, attribute, text):
        value = attributes.get(str(attribute), {'status': MISSING_ATTRIBUTE})
        if isinstance(value, dict):
            return value['status'], ('' if text else 0)
        return 0, (value + '\0' if text else value)

    @staticmethod
    def split_request(index_count, integer_words, text_words):
        """The index words and the attribute numbers of both kinds; a kind without attributes has no words."""
        index = (integer_words or text_words)[:index_count]
        return index, integer_words[index_count:], text_words[index_count:]

    def read_prepare(self, stub, code):
        request = Request31(stub)
        integer_words, text_words = list(request['p7']), list(request['p9'])
        objects = request['p10']
        self.journal(31, session=request['p1'], object_class=request['p2'], indexes=request['p3'],
                     stride=request['p4'], mode=request['p5'], integer_words=words(integer_words),
                     text_words=words(text_words), objects=objects)
        index, integer_ids, text_ids = self.split_request(request['p3'], integer_words, text_words)
        session = self.sessions.get(request['p1'])
        integers, texts, result = [], [], 0
        for number in range(objects):
            attributes = self.object_of(request['p2'], [index[0] + number] + index[1:] if index else index,
                                        request['p5'])
            if attributes is None:
                result = UNKNOWN_OBJECT
                break
            integers += [self.attribute_entry(attributes, i, False) for i in integer_ids]
            texts += [self.attribute_entry(attributes, i, True) for i in text_ids]
        total, tokens = self.pend(session if not (code or result) else None, objects, integers, texts)
        answer = Answer31()
        answer['p11'] = total
        for name, token in zip(('p12', 'p13', 'p14', 'p15', 'p16'), tokens):
            answer[name] = token
        answer['result'] = code or (result if session else UNKNOWN)
        if request['p6'] != len(integer_words) or request['p8'] != len(text_words):
            answer['result'] = COUNT_MISMATCH
        return answer.getData()

    def written(self, procedure, request, integer_values, pool, lengths, text_statuses):
        """Stores a write's values in its object and answers its statuses."""
        pool_text = ''.join(chr(unit) for unit in pool)
        texts, offset = [], 0
        for length in lengths:
            texts.append(pool_text[offset:offset + length].split('\0', 1)[0])
            offset += length
        self.journal(procedure, session=request['p1'], object_class=request['p2'], indexes=request['p3'],
                     integer_words=words(request['p6']), text_words=words(request['p8']), objects=request['p9'],
                     integers=words(integer_values), pool=len(pool), lengths=words(lengths),
                     text_statuses=words(text_statuses),
                     texts='|'.join(text.replace(' ', '_') for text in texts) or '-')
        index, integer_ids, text_ids = self.split_request(request['p3'], list(request['p6']), list(request['p8']))
        refusals = self.model.get('write_statuses', {})

        def object_attributes(number, ids):
            """The attributes of the object that the number-th value of a kind belongs to (the objects of a
            write follow the first index word)."""
            object_number = number // max(len(ids), 1)
            return self.object_of(request['p2'], [index[0] + object_number] + index[1:] if index else index)
        integer_statuses = []
        for number, value in enumerate(integer_values):
            attribute = integer_ids[number % len(integer_ids)]
            integer_statuses.append(refusals.get(str(attribute), 0))
            attributes = object_attributes(number, integer_ids)
            if attributes is not None and not integer_statuses[-1]:
                attributes[str(attribute)] = value
        text_statuses = list(text_statuses)
        for number, value in enumerate(texts):
            attribute = text_ids[number % len(text_ids)]
            text_statuses[number] = refusals.get(str(attribute), text_statuses[number])
            attributes = object_attributes(number, text_ids)
            if attributes is not None and str(attribute) not in refusals:
                attributes[str(attribute)] = value
        return integer_statuses, text_statuses

    def write(self, stub, code):
        request = Request52(stub)
        integer_statuses, text_statuses = self.written(52, request, list(request['p13']), list(request['p15']),
                                                       list(request['p17']), list(request['p19']))
        answer = Answer52()
        answer['p18'], answer['p19'] = integer_statuses, text_statuses
        answer['result'] = code or (0 if request['p1'] in self.sessions else UNKNOWN)
        return answer.getData()

    def write_older(self, stub, code):
        request = Request32(stub)
        integer_statuses, text_statuses = self.written(32, request, list(request['p11']), list(request['p13']),
                                                       list(request['p15']), list(request['p17']))
        answer = Answer32()
        answer['p16'], answer['p17'] = integer_statuses, text_statuses
        answer['result'] = code or (0 if request['p1'] in self.sessions else UNKNOWN)
        return answer.getData()

    def count(self, stub, code):
        request = Request33(stub)
        self.journal(33, session=request['p1'], object_class=request['p2'], index=request['p3'])
        answer = Answer33()
        objects = self.model.get('objects', {}).get(str(request['p2']), {})
        if request['p2'] == 1:  # network settings are counted per setting group
            objects = [key for key in objects if key.split(',')[0] == str(request['p3'])]
        answer['p4'] = len(objects)
        answer['result'] = code or (0 if request['p1'] in self.sessions else UNKNOWN)
        return answer.getData()

    def device_list(self, stub, code):
        request = Request35(stub)
        self.journal(35, session=request['p1'], list_class=request['p2'], key=request['p3'], capacity=request['p4'],
                     second=request['p6'])
        listed = self.model.get('lists', {}).get('%d:%d' % (request['p2'], request['p3']), [[], []])
        first, second = listed[0], (listed[1] if len(listed) > 1 else [])
        answer = Answer35()
        answer['p5'] = (first + [0] * request['p4'])[:request['p4']]
        answer['p7'] = (second + [0] * request['p6'])[:request['p6']]
        answer['p8'] = len(first)
        answer['result'] = code or (0 if request['p1'] in self.sessions else UNKNOWN)
        return answer.getData()

    # ---- Result sets and jobs --------------------------------------------------------------------

    def result_set(self, procedure, keys, counted):
        """A result-set start (`counted`: it answers the element count first) or a single-record query, whose
        request has the session, the `keys` (impacket types; a text is sent after its count) and the two id
        arrays."""
        fields, key_fields = [('p1', LONG)], []
        for kind in keys:
            if kind is CHARS:
                fields.append(('p%d' % (len(fields) + 1), LONG))  # its count
            fields.append(('p%d' % (len(fields) + 1), kind))
            key_fields.append(fields[-1])
        first = len(fields) + 1
        fields += [('p%d' % first, LONG), ('p%d' % (first + 1), LONGS), ('p%d' % (first + 2), LONG),
                   ('p%d' % (first + 3), LONGS)]
        outs = ['p%d' % (first + 4 + i) for i in range(7 if counted else 6)]
        request_type, answer_type = call(tuple(fields)), call(longs(*(outs + ['result'])))

        def handle(stub, code):
            request = request_type(stub)
            key = ','.join(text_of(request[name]) if kind is CHARS else str(request[name]) for name, kind in key_fields)
            integer_ids, text_ids = list(request['p%d' % (first + 1)]), list(request['p%d' % (first + 3)])
            self.journal(procedure, session=request['p1'], key=key or '-', integers=words(integer_ids),
                         texts=words(text_ids))
            elements = self.model.get('results', {}).get('%d:%s' % (procedure, key), [])
            result = 0 if counted or elements else UNKNOWN_OBJECT
            elements = elements if counted else elements[:1]
            integers, texts = [], []
            for element in elements:
                integers += [self.attribute_entry(element, i, False) for i in integer_ids]
                texts += [self.attribute_entry(element, i, True) for i in text_ids]
            session = self.sessions.get(request['p1'])
            result = code or (result if session else UNKNOWN)
            total, tokens = self.pend(session if not result else None, len(elements) if counted else 1, integers,
                                      texts)
            answer = answer_type()
            count = len(elements) if self.elements is None else self.elements
            numbers = ([count] if counted else []) + [total] + tokens
            for name, number in zip(outs, numbers):
                answer[name] = number
            answer['result'] = result
            if request['p%d' % first] != len(integer_ids) or request['p%d' % (first + 2)] != len(text_ids):
                answer['result'] = COUNT_MISMATCH
            return answer.getData()
        return handle

    def job_set_info(self, stub, code):
        request = Request23(stub)
        pool = ''.join(chr(unit) for unit in request['p11'])
        texts, offset = [], 0
        for length in request['p9']:
            texts.append(pool[offset:offset + length].split('\0', 1)[0])
            offset += length
        self.journal(23, session=request['p1'], job=request['p2'], integer_ids=words(request['p4']),
                     integers=words(request['p5']), integer_statuses=words(request['p6']),
                     text_ids=words(request['p10']), pool=request['p8'], slots=words(request['p9']),
                     text_statuses=words(request['p12']),
                     texts='|'.join(text.replace(' ', '_') for text in texts) or '-')
        refusals = self.model.get('write_statuses', {})

        def answered(ids, statuses):
            return [refusals.get(str(i), 0) if status == 27 else status for i, status in zip(ids, statuses)]
        answer = Answer23()
        answer['p6'] = answered(request['p4'], request['p6'])
        answer['p12'] = answered(request['p10'], request['p12'])
        answer['result'] = code or (0 if request['p1'] in self.sessions else UNKNOWN)
        return answer.getData()

    def job_value(self, request):
        return self.model.get('jobs', {}).get(str(request['p2']), {}).get(str(request['p3']))

    def job_integer(self, stub, code):
        request = Request18(stub)
        self.journal(18, session=request['p1'], job=request['p2'], id=request['p3'])
        value = self.job_value(request)
        answer = AnswerInteger4()
        answer['p4'] = value if isinstance(value, int) else 0
        answer['result'] = code or (0 if value is not None else UNKNOWN_OBJECT)
        return answer.getData()

    def job_text(self, stub, code):
        request = Request19(stub)
        self.journal(19, session=request['p1'], job=request['p2'], id=request['p3'], capacity=request['p4'])
        value = self.job_value(request)
        answer = AnswerText5()
        answer['p5'] = units_of(value if isinstance(value, str) else '', request['p4'])
        answer['result'] = code or (0 if value is not None else UNKNOWN_OBJECT)
        return answer.getData()

    def set_job_value(self, request, value):
        self.model.setdefault('jobs', {}).setdefault(str(request['p2']), {})[str(request['p3'])] = value

    def job_set_integer(self, stub, code):
        request = Request21(stub)
        self.journal(21, session=request['p1'], job=request['p2'], id=request['p3'], value=request['p4'])
        if not code:
            self.set_job_value(request, request['p4'])
        return result_only(code or 0)

    def job_set_text(self, stub, code):
        request = Request22(stub)
        value = text_of(request['p5'])
        self.journal(22, session=request['p1'], job=request['p2'], id=request['p3'], length=request['p4'],
                     text=value.replace(' ', '_') or '-')
        if not code:
            self.set_job_value(request, value)
        return result_only(code or 0)

    def job_delete(self, procedure):
        def handle(stub, code):
            request = Request24(stub)
            self.journal(procedure, session=request['p1'], key=request['p2'], length=request['p3'],
                         text=text_of(request['p4']) or '-')
            return result_only(code or 0)
        return handle

    def job_move(self, stub, code):
        request = Request45(stub)
        self.journal(45, session=request['p1'], mode=request['p2'], count=request['p3'], jobs=words(request['p4']))
        return result_only(code or 0)


def operations():
    controller = Controller()
    handlers = {0: controller.connect, 1: controller.disconnect, 2: controller.login, 3: controller.logout_older,
                4: controller.connection_integer, 5: controller.connection_text, 6: controller.session_integer,
                7: controller.session_text, 8: controller.prepare, 17: controller.fetch_older, 51: controller.fetch,
                31: controller.read_prepare, 32: controller.write_older, 33: controller.count,
                35: controller.device_list, 52: controller.write, 53: controller.logout,
                11: controller.result_set(11, [LONG], False), 12: controller.result_set(12, [], True),
                16: controller.result_set(16, [LONG], True), 20: controller.result_set(20, [LONG], False),
                26: controller.result_set(26, [LONG, LONG], False), 27: controller.result_set(27, [LONG], True),
                34: controller.result_set(34, [LONG], True), 39: controller.result_set(39, [CHARS], True),
                18: controller.job_integer, 19: controller.job_text, 21: controller.job_set_integer,
                22: controller.job_set_text, 23: controller.job_set_info, 24: controller.job_delete(24),
                25: controller.job_delete(25), 45: controller.job_move, 76: controller.start_connection,
                77: controller.end_connection, 78: controller.keep_alive, 79: controller.start_session,
                80: controller.end_session}
    handlers.update(ObjectModel(controller, text_of, units_of, words).handlers())
    handlers.update(FamilyModel(controller, text_of, units_of).handlers())
    return {procedure: controller.serve(procedure, handler) for procedure, handler in handlers.items()}
