"""The controller interface's procedures as the peer reads them, in impacket's NDR types, for the round trips
of the client's procedure table. Each answer is made from its request: out integers and arrays follow fixed
rules from the values read, and the result is the sum of every in value read (integers, array elements,
characters, bytes) modulo 2**32, so the client sees whether the peer read what it sent.

Transcribed so far: 0, 2, 5, 17, 51, 53, 72 and the procedures of integers alone.
"""

import threading
import uuid

from impacket.dcerpc.v5.ndr import NDRCALL
from impacket.dcerpc.v5.dtypes import LONG
from ndr_operations import CHARS, CONTEXT, LONGS, PAIR, REFERENCE, pair, reference

INTERFACE = ('5fc39280-4f9a-11d1-ad4f-08002be729d4', '1.0')


def call(fields):
    class Call(NDRCALL):
        structure = fields
    return Call


def longs(*names):
    return tuple((name, LONG) for name in names)


Request0 = call((('p1', LONG), ('p2', LONG), ('p3', CHARS), ('p4', LONG), ('p5', CHARS), ('p6', LONG),
                 ('p7', CHARS), ('p8', LONG), ('p9', CHARS), ('p10', LONG), ('p11', LONG), ('p12', CHARS)))
Answer0 = call(longs('p1', 'result'))
Request2 = call((('p1', LONG), ('p3', LONG), ('p4', LONG), ('p5', CHARS), ('p6', LONG), ('p7', CHARS)))
Answer2 = call((('p2', CONTEXT), ('p3', LONG), ('result', LONG)))
Request5 = call(longs('p1', 'p2', 'p3'))
Answer5 = call((('p4', CHARS), ('result', LONG)))
Request17 = call(longs(*['p%d' % i for i in range(1, 11)]))
Answer17 = call((('p11', LONGS), ('p12', LONGS), ('p13', LONGS), ('p14', LONGS), ('p15', CHARS), ('result', LONG)))
Request51 = call(longs(*['p%d' % i for i in range(1, 13)]))
Answer51 = call((('p13', LONGS), ('p14', LONGS), ('p15', LONGS), ('p16', LONGS), ('p17', CHARS), ('result', LONG)))
Request53 = call((('p1', LONG), ('p2', CONTEXT)))
Answer53 = call((('p2', CONTEXT), ('result', LONG)))
Request72 = call(longs('p1', 'p2', 'p3'))
Answer72 = call((('p4', LONG), ('p5', PAIR), ('p6', REFERENCE), ('p7', LONG), ('result', LONG)))

VERSION_TEXT = '221.0.2006.081'

# The procedures of integers alone: their parameter count and the numbers of their out parameters.
INTEGER_PROCEDURES = {
    1: (1, ()),
    3: (1, ()),
    4: (3, (3,)),
    6: (3, (3,)),
    13: (4, (4,)),
    15: (5, (4, 5)),
    18: (4, (4,)),
    21: (4, ()),
    29: (2, ()),
    30: (2, ()),
    33: (4, (4,)),
    36: (2, ()),
    37: (2, ()),
    38: (6, (3, 4, 5, 6)),
    42: (2, ()),
    44: (1, ()),
    54: (4, (4,)),
    55: (4, ()),
    56: (4, (4,)),
    60: (6, ()),
    62: (8, ()),
    63: (7, ()),
    64: (6, (6,)),
    66: (8, (6, 7, 8)),
    67: (7, (6, 7)),
    69: (2, ()),
    70: (3, ()),
    71: (4, (4,)),
    77: (1, ()),
    78: (1, ()),
    80: (2, ()),
    81: (2, ()),
    82: (2, ()),
    83: (2, ()),
    84: (2, ()),
}


def signed(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def checksum(request):
    """The sum of every in value the request carried."""
    total = 0
    for name, _ in request.structure:
        value = request[name]
        if isinstance(value, int):
            total += value
        elif isinstance(value, list):
            total += sum(v if isinstance(v, int) else v[0] for v in value)
    return signed(total)


def text(characters, count):
    units = [ord(c) for c in characters][:count]
    return units + [0] * (count - len(units))


class KmiOperations:
    def __init__(self):
        self.contexts = set()
        self.lock = threading.Lock()

    def connect(self, stub):
        request = Request0(stub)
        answer = Answer0()
        answer['p1'] = request['p1'] + 1000
        answer['result'] = checksum(request)
        return answer.getData()

    def login(self, stub):
        request = Request2(stub)
        answer = Answer2()
        answer['p2'] = CONTEXT()
        answer['p2']['uuid'] = uuid.uuid4().bytes_le
        with self.lock:
            self.contexts.add(answer['p2']['uuid'])
        answer['p3'] = request['p3'] + 1
        answer['result'] = checksum(request)
        return answer.getData()

    @staticmethod
    def connection_text(stub):
        request = Request5(stub)
        answer = Answer5()
        answer['p4'] = text(VERSION_TEXT, request['p3'])
        answer['result'] = checksum(request)
        return answer.getData()

    @staticmethod
    def fetch_older(stub):
        request = Request17(stub)
        x0 = request['p9'] * request['p7']
        x1 = request['p8'] * request['p7']
        answer = Answer17()
        answer['p11'] = [3 * i for i in range(x0)]
        answer['p12'] = [-i for i in range(x1)]
        answer['p13'] = [i + 7 for i in range(x0)]
        answer['p14'] = [i * i for i in range(x1)]
        answer['p15'] = [ord('a') + i % 26 for i in range(request['p10'])]
        answer['result'] = checksum(request)
        return answer.getData()

    @staticmethod
    def fetch(stub):
        request = Request51(stub)
        answer = Answer51()
        answer['p13'] = [i for i in range(request['p12'])]
        answer['p14'] = [2 * i for i in range(request['p11'])]
        answer['p15'] = [3 * i for i in range(request['p12'])]
        answer['p16'] = [4 * i for i in range(request['p11'])]
        answer['p17'] = [ord('A') + i % 26 for i in range(request['p10'])]
        answer['result'] = checksum(request)
        return answer.getData()

    def logout(self, stub):
        request = Request53(stub)
        with self.lock:
            known = request['p2']['uuid'] in self.contexts
            self.contexts.discard(request['p2']['uuid'])
        answer = Answer53()
        answer['p2'] = CONTEXT()
        answer['p2']['uuid'] = b'\0' * 16
        answer['result'] = request['p1'] if known else -1
        return answer.getData()

    @staticmethod
    def event_header(stub):
        request = Request72(stub)
        answer = Answer72()
        answer['p4'] = request['p1'] + request['p2'] + request['p3']
        answer['p5'] = pair(request['p1'], -request['p2'])
        answer['p6'] = reference(request['p1'], request['p2'], request['p3'])
        answer['p7'] = 7
        answer['result'] = checksum(request)
        return answer.getData()


def integer_procedure(count, outs):
    """Answers each out integer as the sum of the in integers plus its parameter number."""
    request_type = call(longs(*['p%d' % i for i in range(1, count + 1) if i not in outs]))
    answer_type = call(longs(*['p%d' % i for i in outs] + ['result']))

    def handle(stub):
        total = checksum(request_type(stub))
        answer = answer_type()
        for number in outs:
            answer['p%d' % number] = signed(total + number)
        answer['result'] = total
        return answer.getData()
    return handle


def operations():
    kmi = KmiOperations()
    table = {0: kmi.connect, 2: kmi.login, 5: kmi.connection_text, 17: kmi.fetch_older, 51: kmi.fetch,
             53: kmi.logout, 72: kmi.event_header}
    for opnum, (count, outs) in INTEGER_PROCEDURES.items():
        table[opnum] = integer_procedure(count, outs)
    return table
