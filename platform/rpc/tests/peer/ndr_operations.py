"""The test interface's procedures in impacket's NDR types: each request is read as impacket reads it, and each
answer is computed from it and written by impacket, so a client that reads its own request back wrongly, or
the answer, shows.

  10  L L> L<> A(1) A<>(1) A>(1)         p2 = p1 * 2, p3 + 1, p5 each + 1, p6 = p4 reversed, result sum(p4)
  11  L W(1) L W>(3) L B(5) B>(5)        p4 = p2 in capitals cut or padded to p3, p7 = p6 ^ 0xFF,
                                         result p1 + p3 + p5
  12  L L T>(1) P>(1) T> P> L>           T>(n) = (i, 2i, 3i), P>(n) = (i, -i), T> = (1, 2, 3), P> = (4, 5),
                                         p7 = p2
  13  L H>                               a new context; result p1
  14  H<> L                              p2 = 0 closes the context; else it comes back unchanged and the result
                                         is p2 (5 for a context the peer did not give)
  15  L L A(x0) A>(x1), x0 = x1 = p1*p2  p4 = p3 each * 2, result the count
  16  L A>(1)                            answers one element more than asked
"""

import struct
import threading
import uuid

from impacket.dcerpc.v5.ndr import NDRCALL, NDRSTRUCT, NDRUniConformantArray
from impacket.dcerpc.v5.dtypes import GUID, LONG, ULONG


class LONGS(NDRUniConformantArray):
    item = '<l'


class CHARS(NDRUniConformantArray):
    item = '<H'


class BYTES(NDRUniConformantArray):
    item = 'c'


class REFERENCE(NDRSTRUCT):
    structure = (('first', '<L=0'), ('second', '<L=0'), ('third', '<L=0'))


class PAIR(NDRSTRUCT):
    structure = (('first', '<l=0'), ('second', '<l=0'))


class REFERENCES(NDRUniConformantArray):
    item = REFERENCE


class PAIRS(NDRUniConformantArray):
    item = PAIR


class CONTEXT(NDRSTRUCT):
    structure = (('attributes', ULONG), ('uuid', GUID))


def call(fields):
    class Call(NDRCALL):
        structure = fields
    return Call


Request10 = call((('p1', LONG), ('p3', LONG), ('p4', LONGS), ('p5', LONGS)))
Answer10 = call((('p2', LONG), ('p3', LONG), ('p5', LONGS), ('p6', LONGS), ('result', LONG)))
Request11 = call((('p1', LONG), ('p2', CHARS), ('p3', LONG), ('p5', LONG), ('p6', BYTES)))
Answer11 = call((('p4', CHARS), ('p7', BYTES), ('result', LONG)))
Request12 = call((('p1', LONG), ('p2', LONG)))
Answer12 = call((('p3', REFERENCES), ('p4', PAIRS), ('p5', REFERENCE), ('p6', PAIR), ('p7', LONG), ('result', LONG)))
Request13 = call((('p1', LONG),))
Answer13 = call((('p2', CONTEXT), ('result', LONG)))
Request14 = call((('p1', CONTEXT), ('p2', LONG)))
Answer14 = call((('p1', CONTEXT), ('result', LONG)))
Request15 = call((('p1', LONG), ('p2', LONG), ('p3', LONGS)))
Answer15 = call((('p4', LONGS), ('result', LONG)))
Request16 = call((('p1', LONG),))
Answer16 = call((('p2', LONGS), ('result', LONG)))


def reference(first, second, third):
    item = REFERENCE()
    item['first'], item['second'], item['third'] = first, second, third
    return item


def pair(first, second):
    item = PAIR()
    item['first'], item['second'] = first, second
    return item


class NdrOperations:
    def __init__(self):
        self.contexts = set()
        self.lock = threading.Lock()

    def table(self):
        return {10: self.op10, 11: self.op11, 12: self.op12, 13: self.op13, 14: self.op14, 15: self.op15,
                16: self.op16}

    @staticmethod
    def op10(stub):
        request = Request10(stub)
        answer = Answer10()
        answer['p2'] = request['p1'] * 2
        answer['p3'] = request['p3'] + 1
        answer['p5'] = [value + 1 for value in request['p5']]
        answer['p6'] = list(reversed(request['p4']))
        answer['result'] = sum(request['p4'])
        return answer.getData()

    @staticmethod
    def op11(stub):
        request = Request11(stub)
        text = [c - 32 if ord('a') <= c <= ord('z') else c for c in request['p2']][:request['p3']]
        answer = Answer11()
        answer['p4'] = text + [0] * (request['p3'] - len(text))
        answer['p7'] = [bytes([b[0] ^ 0xFF]) for b in request['p6']]
        answer['result'] = request['p1'] + request['p3'] + request['p5']
        return answer.getData()

    @staticmethod
    def op12(stub):
        request = Request12(stub)
        count = request['p1']
        answer = Answer12()
        answer['p3'] = [reference(i, 2 * i, 3 * i) for i in range(count)]
        answer['p4'] = [pair(i, -i) for i in range(count)]
        answer['p5'] = reference(1, 2, 3)
        answer['p6'] = pair(4, 5)
        answer['p7'] = request['p2']
        answer['result'] = 0
        return answer.getData()

    def op13(self, stub):
        request = Request13(stub)
        context = CONTEXT()
        context['uuid'] = uuid.uuid4().bytes_le
        with self.lock:
            self.contexts.add(context['uuid'])
        answer = Answer13()
        answer['p2'] = context
        answer['result'] = request['p1']
        return answer.getData()

    def op14(self, stub):
        request = Request14(stub)
        given = request['p1']['uuid']
        answer = Answer14()
        with self.lock:
            known = given in self.contexts
            if request['p2'] == 0:
                self.contexts.discard(given)
        if request['p2'] == 0:
            answer['p1'] = CONTEXT()
            answer['p1']['uuid'] = b'\0' * 16
            answer['result'] = 0
        else:
            answer['p1'] = request['p1']
            answer['result'] = request['p2'] if known else 5
        return answer.getData()

    @staticmethod
    def op15(stub):
        request = Request15(stub)
        answer = Answer15()
        answer['p4'] = [value * 2 for value in request['p3']]
        answer['result'] = len(request['p3'])
        return answer.getData()

    @staticmethod
    def op16(stub):
        request = Request16(stub)
        answer = Answer16()
        answer['p2'] = list(range(request['p1'] + 1))
        answer['result'] = 0
        return answer.getData()
