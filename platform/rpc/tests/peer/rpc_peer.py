"""An independent DCE/RPC server for the RPC runtime's tests, over impacket's server and PDU structures.

Run by /usr/bin/python3 with a scenario file (JSON) and a port file: it listens on 127.0.0.1 at an ephemeral
port, writes the port to the port file once it listens, and serves each association on a thread of its own
until it is terminated. The scenario says how binds are answered ("accept", "reject", "refuse", "busy",
"stall", "drop", or "raw" with the PDU in hex as "bind_answer"), another interface to serve from a module
("operations"), which fragment sizes the peer takes and sends, whether the management interface says that
the server listens, and a UNIX-domain socket to serve as well ("local_socket").

The test interface's operations take their instructions from the request's stub data:
  0 echo: answers the stub data as it came
  1 fill: u32 count, u32 seed; answers count bytes (seed + i) & 0xFF
  2 fault: u32 status; answers a fault PDU with that status
  3 stall: answers nothing and keeps the connection open
  4 drop: closes the connection
  5 raw: answers the rest of the stub data as it stands, as the next PDU on the connection
  6 spread: u32 fragments, u32 size; answers that many response fragments of size zero bytes each
  7 delay: u32 milliseconds; answers the rest of the stub data after that long
Operations 10 to 16 take and answer NDR (ndr_operations.py). Other operations fault with nca_s_op_rng_error.
"""

import importlib.util
import json
import os
import socket
import struct
import sys
import threading
import time

from impacket.dcerpc.v5 import rpcrt
from impacket.dcerpc.v5.rpcrt import (CtxItem, CtxItemResult, DCERPCServer, MSRPCBind, MSRPCBindAck,
                                      MSRPCBindNak, MSRPCHeader, MSRPCRequestHeader, MSRPCRespHeader)
from impacket.uuid import uuidtup_to_bin
from ndr_operations import NdrOperations

NDR_SYNTAX = uuidtup_to_bin(('8a885d04-1ceb-11c9-9fe8-08002b104860', '2.0'))
MANAGEMENT = ('afa8bd80-7d8a-11c9-bef4-08002b102989', '1.0')
TEST_INTERFACE = ('7a3c53e2-5d1b-4f43-9a8e-6f2b1c0d4e51', '1.0')

NCA_OP_RNG_ERROR = 0x1C010002
NCA_PROTO_ERROR = 0x1C01000B


class Stall(Exception):
    """The operation answers nothing."""


class Drop(Exception):
    """The operation closes the connection."""


class Fault:
    def __init__(self, status):
        self.status = status


class Raw:
    def __init__(self, pdu):
        self.pdu = pdu


class Spread:
    """An answer of many equal fragments, whatever the negotiated size."""

    def __init__(self, fragments, size):
        self.fragments = fragments
        self.size = size


def receive_exact(sock, size):
    data = b''
    while len(data) < size:
        chunk = sock.recv(size - len(data))
        if not chunk:
            return None
        data += chunk
    return data


class Association:
    """One client connection: its bind, then its calls one after another."""

    def __init__(self, server, sock):
        self.server = server
        self.sock = sock
        self.scenario = server.scenario
        self.max_transmit = 5840
        self.max_receive = 5840
        self.interface = None

    def read_pdu(self):
        head = receive_exact(self.sock, MSRPCHeader._SIZE)
        if head is None:
            return None
        frag_len = struct.unpack_from('<H', head, 8)[0]
        rest = receive_exact(self.sock, frag_len - len(head))
        return None if rest is None else head + rest

    def serve(self):
        try:
            while True:
                data = self.read_pdu()
                if data is None:
                    return
                header = MSRPCHeader(data)
                if header['type'] == rpcrt.MSRPC_BIND:
                    if not self.bind(header, MSRPCBind(header['pduData'])):
                        return
                elif header['type'] == rpcrt.MSRPC_REQUEST:
                    if not self.request(data):
                        return
                else:
                    return
        except (Drop, OSError):
            return
        except Stall:
            self.server.hold(self.sock)
        finally:
            self.sock.close()

    def bind(self, header, bind):
        behaviour = self.scenario.get('bind', 'accept')
        if behaviour == 'drop':
            return False
        if behaviour == 'stall':
            raise Stall()
        if behaviour == 'raw':
            self.interface = CtxItem(bind['ctx_items'])['AbstractSyntax']
            self.sock.sendall(bytes.fromhex(self.scenario['bind_answer']))
            return True
        if behaviour in ('refuse', 'busy'):
            nak = MSRPCHeader()
            nak['type'] = rpcrt.MSRPC_BINDNAK
            nak['call_id'] = header['call_id']
            body = MSRPCBindNak()
            body['RejectedReason'] = 1 if behaviour == 'busy' else 0  # temporary congestion, or unspecified
            body['SupportedVersions'] = b'\x01\x05\x00'
            nak['pduData'] = body.getData()
            self.sock.sendall(nak.get_packet())
            return True
        # The sizes both sides take: the smaller of the client's offer and the scenario's own.
        self.max_transmit = min(bind['max_rfrag'], self.scenario.get('max_transmit', 5840))
        self.max_receive = min(bind['max_tfrag'], self.scenario.get('max_receive', 5840))
        ack = MSRPCBindAck()
        ack['type'] = rpcrt.MSRPC_BINDACK
        ack['flags'] = header['flags']
        ack['call_id'] = header['call_id']
        ack['max_tfrag'] = self.max_transmit
        ack['max_rfrag'] = self.max_receive
        ack['assoc_group'] = 0x5354
        ack['SecondaryAddr'] = str(self.server.getListenPort())
        ack['SecondaryAddrLen'] = len(ack['SecondaryAddr']) + 1
        ack['Pad'] = b'\0' * ((4 - ((ack['SecondaryAddrLen'] + MSRPCBindAck._SIZE) % 4)) % 4)
        items = bind['ctx_items']
        results = b''
        for _ in range(bind['ctx_num']):
            item = CtxItem(items)
            items = items[len(item):]
            result = CtxItemResult()
            known = item['AbstractSyntax'] in self.server.interfaces
            if behaviour == 'reject' or not known:
                result['Result'] = rpcrt.MSRPC_CONT_RESULT_PROV_REJECT
                result['Reason'] = 1  # abstract syntax not supported
            elif item['TransferSyntax'] != NDR_SYNTAX:
                result['Result'] = rpcrt.MSRPC_CONT_RESULT_PROV_REJECT
                result['Reason'] = 2  # proposed transfer syntaxes not supported
            else:
                self.interface = item['AbstractSyntax']
            result['TransferSyntax'] = NDR_SYNTAX
            results += result.getData()
        ack['ctx_num'] = bind['ctx_num']
        ack['ctx_items'] = results
        ack['frag_len'] = len(ack.getData())
        self.sock.sendall(ack.getData())
        return True

    def request(self, first):
        """Gathers a request's fragments and answers it; False when the connection is to end."""
        fragments = [first]
        while not MSRPCHeader(fragments[-1])['flags'] & rpcrt.PFC_LAST_FRAG:
            data = self.read_pdu()
            if data is None:
                return False
            fragments.append(data)
        heads = [MSRPCRequestHeader(fragment) for fragment in fragments]
        call_id = heads[0]['call_id']
        stub = b''.join(head['pduData'] for head in heads)
        oversized = any(len(fragment) > self.max_receive for fragment in fragments)
        consistent = (heads[0]['flags'] & rpcrt.PFC_FIRST_FRAG and
                      all(not head['flags'] & rpcrt.PFC_FIRST_FRAG for head in heads[1:]) and
                      all(head['call_id'] == call_id and head['op_num'] == heads[0]['op_num'] for head in heads))
        if oversized or not consistent or self.interface is None:
            answer = Fault(NCA_PROTO_ERROR)
        else:
            operation = self.server.interfaces[self.interface].get(heads[0]['op_num'])
            answer = operation(stub) if operation else Fault(NCA_OP_RNG_ERROR)
        if isinstance(answer, Raw):
            self.sock.sendall(answer.pdu)
        elif isinstance(answer, Spread):
            self.send_spread(call_id, answer)
        elif isinstance(answer, Fault):
            self.send_fault(call_id, answer.status)
        else:
            self.send_response(call_id, answer)
        return True

    def send_fault(self, call_id, status):
        fault = MSRPCRespHeader()
        fault['type'] = rpcrt.MSRPC_FAULT
        fault['flags'] = rpcrt.PFC_FIRST_FRAG | rpcrt.PFC_LAST_FRAG
        fault['call_id'] = call_id
        fault['pduData'] = struct.pack('<LL', status, 0)
        self.sock.sendall(fault.get_packet())

    def send_spread(self, call_id, spread):
        def fragment(flags):
            response = MSRPCRespHeader()
            response['type'] = rpcrt.MSRPC_RESPONSE
            response['flags'] = flags
            response['call_id'] = call_id
            response['pduData'] = b'\0' * spread.size
            return response.get_packet()
        middle = fragment(0)
        self.sock.sendall(fragment(rpcrt.PFC_FIRST_FRAG | (rpcrt.PFC_LAST_FRAG if spread.fragments == 1 else 0)))
        # Sent in batches, so that the peer never holds the whole answer either.
        batch = middle * 1024
        remaining = spread.fragments - 2
        while remaining > 0:
            count = min(remaining, 1024)
            self.sock.sendall(batch if count == 1024 else middle * count)
            remaining -= count
        if spread.fragments > 1:
            self.sock.sendall(fragment(rpcrt.PFC_LAST_FRAG))

    def send_response(self, call_id, stub):
        per_fragment = (self.max_transmit - MSRPCRespHeader._SIZE) & ~7
        offset = 0
        while True:
            piece = stub[offset:offset + per_fragment]
            response = MSRPCRespHeader()
            response['type'] = rpcrt.MSRPC_RESPONSE
            response['flags'] = ((rpcrt.PFC_FIRST_FRAG if offset == 0 else 0) |
                                 (rpcrt.PFC_LAST_FRAG if offset + len(piece) == len(stub) else 0))
            response['call_id'] = call_id
            response['alloc_hint'] = len(stub) - offset
            response['pduData'] = piece
            self.sock.sendall(response.get_packet())
            offset += len(piece)
            if offset >= len(stub):
                return


class RpcPeer(DCERPCServer):
    """impacket's server, serving every association on a thread of its own, over TCP and a UNIX socket."""

    def __init__(self, scenario):
        DCERPCServer.__init__(self)
        self.scenario = scenario
        self.interfaces = {}
        listening = 1 if scenario.get('listening', True) else 0
        self.add_interface(MANAGEMENT, {2: lambda stub: struct.pack('<LL', 0, listening)})
        operations = {0: lambda stub: stub, 1: self.fill, 2: self.fault, 3: self.stall, 4: self.drop,
                      5: lambda stub: Raw(stub), 6: lambda stub: Spread(*struct.unpack_from('<LL', stub)),
                      7: self.delay}
        operations.update(NdrOperations().table())
        self.add_interface(TEST_INTERFACE, operations)
        if scenario.get('operations'):
            # Another interface's procedures, from a module with INTERFACE and operations().
            spec = importlib.util.spec_from_file_location('operations', scenario['operations'])
            module = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(module)
            self.add_interface(module.INTERFACE, module.operations())

    def add_interface(self, interface, operations):
        self.addCallbacks(interface, '', operations)
        self.interfaces[uuidtup_to_bin(interface)] = operations

    @staticmethod
    def fill(stub):
        count, seed = struct.unpack_from('<LL', stub)
        return bytes((seed + i) & 0xFF for i in range(count))

    @staticmethod
    def fault(stub):
        return Fault(struct.unpack_from('<L', stub)[0])

    @staticmethod
    def delay(stub):
        time.sleep(struct.unpack_from('<L', stub)[0] / 1000)
        return stub[4:]

    @staticmethod
    def stall(stub):
        raise Stall()

    @staticmethod
    def drop(stub):
        raise Drop()

    def hold(self, sock):
        """Keeps a stalled connection open, unanswered, until the client closes it."""
        try:
            while sock.recv(4096):
                pass
        except OSError:
            pass

    def accept_loop(self, listener):
        while True:
            sock, _ = listener.accept()
            threading.Thread(target=Association(self, sock).serve, daemon=True).start()

    def listen(self):
        self._sock.listen(16)
        local = self.scenario.get('local_socket')
        if local:
            if os.path.exists(local):
                os.unlink(local)
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            listener.bind(local)
            listener.listen(16)
            threading.Thread(target=self.accept_loop, args=(listener,), daemon=True).start()

    def run(self):
        self.accept_loop(self._sock)


def main():
    with open(sys.argv[1]) as scenario_file:
        scenario = json.load(scenario_file)
    peer = RpcPeer(scenario)
    peer.listen()
    peer.daemon = True
    peer.start()
    port = peer.getListenPort()
    partial = sys.argv[2] + '.partial'
    with open(partial, 'w') as port_file:
        port_file.write(str(port))
    os.replace(partial, sys.argv[2])
    threading.Event().wait()


if __name__ == '__main__':
    main()
