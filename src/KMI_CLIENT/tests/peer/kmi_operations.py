"""The controller interface's procedures as the peer reads them, in impacket's NDR types, for the round trips
of the client's procedure table. Each answer is made from its request: out integers and arrays follow fixed
rules from the values read, and the result is the sum of every in value read (integers, array elements,
characters, bytes) modulo 2**32, so the client sees whether the peer read what it sent.

Procedures 0, 2, 5, 17, 51, 53 and 72 have answers of their own; the procedures of integers alone and those of
the marks table (MARKED_PROCEDURES, read by marked_procedure) answer by common rules.
"""

import re
import threading
import uuid

from impacket.dcerpc.v5.ndr import NDRCALL
from impacket.dcerpc.v5.dtypes import LONG
from ndr_operations import (BYTES, CHARS, CONTEXT, LONGS, PAIR, PAIRS, REFERENCE, REFERENCES, pair,
                            reference)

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


# The procedures with arrays, texts and structures, in the controller's marks: L integer, A integers,
# W 16-bit characters, B bytes, T> references, P> pairs, H context handle; > out, <> in and out; (n) the
# element count, the value of parameter n or a product of two parameters named in COMPUTED_COUNTS.
MARKED_PROCEDURES = {
    7: 'L L L W>(3)',
    8: 'L L A(2) L A(4) L> L> L> L> L> L>',
    9: 'L L W(2) L W(4)',
    10: 'L L W(2) L>',
    11: 'L L L A(3) L A(5) L> L> L> L> L> L>',
    12: 'L L A(2) L A(4) L> L> L> L> L> L> L>',
    14: 'L L L L W>(4)',
    16: 'L L L A(3) L A(5) L> L> L> L> L> L> L>',
    19: 'L L L L W>(4)',
    20: 'L L L A(3) L A(5) L> L> L> L> L> L>',
    22: 'L L L L W(4)',
    23: 'L L L A(3) A(3) A<>(3) L L A(7) A(7) W(8) A<>(7)',
    24: 'L L L W(3)',
    25: 'L L L W(3)',
    26: 'L L L L A(4) L A(6) L> L> L> L> L> L>',
    27: 'L L L A(3) L A(5) L> L> L> L> L> L> L>',
    28: 'L L L W(3)',
    31: 'L L L L L L A(6) L A(8) L L> L> L> L> L> L>',
    32: 'L L L L L A(5) L A(7) L L A(x4) L W(12) L A(x5) A>(x6) A<>(x7)',
    34: 'L L L A(3) L A(5) L> L> L> L> L> L> L>',
    35: 'L L L L A>(4) L A>(6) L>',
    39: 'L L W(2) L A(4) L A(6) L> L> L> L> L> L> L>',
    40: 'L L W(2)',
    41: 'L L W(2) L L>',
    43: 'L L L B>(3) L>',
    45: 'L L L A(3)',
    46: 'L L L L A(4) A>(4) A>(4)',
    47: 'L L L B(3) L>',
    48: 'L L W(2)',
    49: 'L L W(2) L',
    50: 'L L W(2)',
    52: 'L L L L L A(5) L A(7) L L L L A(10) L W(14) L A(11) A>(10) A<>(11)',
    57: 'L L L L L<> L A(6) L> L> L> L> L> L> L> L> L> L>',
    58: 'L L L L L L L L L L L L L L L L L L L L L A>(9) A>(9) W>(6) A>(10) A>(10) T>(7) A>(11) P>(8) A>(12)',
    59: 'L L L L L L A(6) A(6) L A(9) A(9) L W(12) A>(6) A<>(9)',
    61: 'L L L L L L W(6)',
    65: 'L L L L L L W>(6)',
    68: 'L L> L L L L L L A(8)',
    73: 'L L L L A>(4) L> L> L> L> L> L>',
    74: 'L L L L L L L L L L L L L A>(2) W>(6) A>(3) T>(7) P>(8)',
    75: 'L L L L> L A(5) L> L> L> L> L> L> L> L> L> L>',
    76: 'L L W(2) L W(4) L W(6) L W(8) L W<>(10) L<> L',
    79: 'L L W(2) L W(4) L L<>',
    85: 'L L L L L L> L L A(8) L A(10) L A(12) L W(14) L A(16) L A(18) L> L> L> L> L> L> L> L> L> L>',
}
COMPUTED_COUNTS = {'x4': (10, 9), 'x5': (14, 9), 'x6': (10, 9), 'x7': (14, 9)}

MARK = re.compile(r'([LAWBTPH])(>|<>)?(?:\((\w+)\))?$')
ARRAY_TYPES = {'A': LONGS, 'W': CHARS, 'B': BYTES, 'T': REFERENCES, 'P': PAIRS}
SINGLE_TYPES = {'L': LONG, 'T': REFERENCE, 'P': PAIR, 'H': CONTEXT}


def out_value(kind, number, index, total):
    """What the peer answers for element index of out parameter number (kind its letter)."""
    if kind == 'L':
        return signed(total + number)
    if kind == 'A':
        return number * 1000 + index
    if kind == 'W':
        return ord('A') + (number + index) % 26
    if kind == 'B':
        return bytes([(number + index) & 0xFF])
    if kind == 'T':
        return reference(number, index, 2 * index)
    return pair(index, -number)


def procedure_types(marks):
    """The parameters of the marks (number, kind letter, direction, count, impacket type), and the request and
    answer types that name each parameter pN by its number."""
    parameters = []
    for number, mark in enumerate(marks.split(), 1):
        kind, direction, count = MARK.match(mark).groups()
        kind_type = SINGLE_TYPES[kind] if count is None else ARRAY_TYPES[kind]
        parameters.append((number, kind, direction or '', count, kind_type))
    request_type = call(tuple(('p%d' % number, kind_type) for number, _, direction, _, kind_type in parameters
                              if direction != '>'))
    answer_type = call(tuple(('p%d' % number, kind_type) for number, _, direction, _, kind_type in parameters
                             if direction) + (('result', LONG),))
    return parameters, request_type, answer_type


def marked_procedure(marks):
    """Reads the request by the marks and answers: each out integer the sum of the in values plus its parameter
    number, each out array or structure by out_value, each in and out array its elements plus its parameter
    number, a context handle a new one."""
    parameters, request_type, answer_type = procedure_types(marks)

    def element_count(request, count):
        if count in COMPUTED_COUNTS:
            first, second = COMPUTED_COUNTS[count]
            return request['p%d' % first] * request['p%d' % second]
        return request['p%s' % count]

    def handle(stub):
        request = request_type(stub)
        total = checksum(request)
        answer = answer_type()
        for number, kind, direction, count, _ in parameters:
            name = 'p%d' % number
            if not direction:
                continue
            if kind == 'H':
                answer[name] = CONTEXT()
                answer[name]['uuid'] = uuid.uuid4().bytes_le
            elif count is None:
                answer[name] = out_value(kind, number, 0, total)
            elif direction == '<>':
                answer[name] = [value + number for value in request[name]]
            else:
                answer[name] = [out_value(kind, number, i, total) for i in range(element_count(request, count))]
        answer['result'] = total
        return answer.getData()
    return handle


def operations():
    kmi = KmiOperations()
    table = {0: kmi.connect, 2: kmi.login, 5: kmi.connection_text, 17: kmi.fetch_older, 51: kmi.fetch,
             53: kmi.logout, 72: kmi.event_header}
    for opnum, (count, outs) in INTEGER_PROCEDURES.items():
        table[opnum] = integer_procedure(count, outs)
    for opnum, marks in MARKED_PROCEDURES.items():
        table[opnum] = marked_procedure(marks)
    return table
