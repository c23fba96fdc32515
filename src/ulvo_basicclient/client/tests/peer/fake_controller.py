"""A fake printer controller for the web-service client's tests: the login, print-capabilities and
status-monitoring services over HTTP on a loopback port, with the controller's side of the key exchange.

Independent of gSOAP and of the client's OpenSSL code: the standard library's HTTP server and XML parser, and
python3-cryptography for RSA.

Usage: fake_controller.py SCENARIO_JSON PORT_FILE LOG_FILE

The scenario (JSON) holds:
  header           the configured interface header; its "//gsoap <prefix> schema namespace: <uri>" lines give
                   the namespace of every prefix
  session_id       the session id the login grants (text)
  server_version   serverVersion of the login answer
  queue_id         clientQueueId of the login answer
  controller_key   whether the login answer carries the controller's public key ("truncated": its DER short
                   of its last byte)
  listen, port     where to listen (default "::", every address of both families, and an ephemeral port)
  answers          per operation (login, logout, getQueueStatus, getQueueConfiguration): "answer" (default),
                   "fault", "404", "500", "reset", "stall", "malformed" or "unexpected"
  status, configuration
                   the children of the status and configuration answers as JSON: keys are prefixed element
                   names, lists repeat an element, "@type" gives an element's xsi:type

Every request is checked (path, SOAPAction, the body's element and its children in order, localisation, unit
and filter) and logged as one line of fields "key=value" separated by \\x1f; lists are joined with "|".
A request that fails a check is answered with a SOAP Fault and logged with its problem.
"""

import base64
import http.server
import json
import os
import re
import socket
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
LANGUAGES = ["en", "fr", "de", "nl", "it", "pt", "da", "sv", "es", "no", "fi", "pl", "cs", "hu", "zh", "ja", "ko",
             "ru"]
COUNTRIES = ["US", "FR", "GB", "DE", "NL", "IT", "PT", "DK", "SE", "ES", "FI", "PL", "CZ", "HU", "CN", "JP", "KR",
             "RU"]
UNITS = ["SI", "US"]
OAEP = padding.OAEP(mgf=padding.MGF1(algorithm=hashes.SHA1()), algorithm=hashes.SHA1(), label=None)

# Operation by path and SOAPAction: its request element, the children in order (optional ones marked "?"),
# and its answer element.
OPERATIONS = {
    ("/ulvo/LoginService", "login"): (
        "login", "apiLog:loginRequest",
        ["apiLog:clientName", "apiLog:clientVersion", "?apiLog:clientPublicKey", "?apiLog:clientSignature"],
        "apiLog:loginResponse"),
    ("/ulvo/LoginService", "logout"): (
        "logout", "apiLog:logoutRequest", ["apiLog:clientSessionId"], "apiLog:logoutResponse"),
    ("/ulvo/StatusMonitoringService", "getQueueStatusRequest"): (
        "getQueueStatus", "ns2:getQueueStatusRequest",
        ["ns2:clientSessionId", "ns2:queueId", "ns2:localization", "ns2:unit", "?ns2:statusFilter"],
        "ns2:getQueueStatusResponse"),
    ("/ulvo/PrintCapabilitiesService", "getQueueConfiguration"): (
        "getQueueConfiguration", "apiCap:getQueueConfigurationRequest",
        ["apiCap:clientSessionId", "apiCap:queueId", "apiCap:localization", "apiCap:unit",
         "?apiCap:configurationFilter"],
        "apiCap:getQueueConfigurationResponse"),
}


class Problem(Exception):
    pass


class Controller:
    def __init__(self, scenario, log_path):
        self.scenario = scenario
        self.log_path = log_path
        self.lock = threading.Lock()
        self.namespaces = {}
        with open(scenario["header"], encoding="utf-8") as header:
            for line in header:
                found = re.match(r"//gsoap (\w+) schema namespace: (\S+)", line)
                if found:
                    self.namespaces[found.group(1)] = found.group(2)
        self.prefixes = {uri: prefix for prefix, uri in self.namespaces.items()}
        self.prefixes[SOAP_ENV] = "SOAP-ENV"
        self.session_id = scenario.get("session_id", "session-4711").encode("utf-8")
        self.key = rsa.generate_private_key(public_exponent=65537, key_size=1024)
        self.client_key = None  # the public key of the last login that sent one
        self.granted = self.session_id  # the session id as the last login sent it

    # ---- XML -------------------------------------------------------------------------------------------
    def qualified(self, element):
        uri, _, local = element.tag[1:].partition("}")
        return self.prefixes.get(uri, "{" + uri + "}") + ":" + local

    def render(self, name, value):
        if isinstance(value, list):
            return "".join(self.render(name, item) for item in value)
        if isinstance(value, dict):
            attributes = ' xsi:type="%s"' % value["@type"] if "@type" in value else ""
            inner = "".join(self.render(key, item) for key, item in value.items() if key != "@type")
            return "<%s%s>%s</%s>" % (name, attributes, inner, name)
        text = "true" if value is True else "false" if value is False else str(value)
        return "<%s>%s</%s>" % (name, escape(text), name)

    def envelope(self, body):
        declarations = "".join(' xmlns:%s="%s"' % (prefix, uri) for prefix, uri in self.namespaces.items())
        return ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" xmlns:xsi="%s"%s>'
                "<SOAP-ENV:Body>%s</SOAP-ENV:Body></SOAP-ENV:Envelope>" % (SOAP_ENV, XSI, declarations, body))

    def fault(self, reason):
        return self.envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>%s</faultstring>"
                             "</SOAP-ENV:Fault>" % escape(reason))

    # ---- Requests --------------------------------------------------------------------------------------
    def check_children(self, element, wanted):
        names = [self.qualified(child) for child in element]
        position = 0
        for name in names:
            while position < len(wanted) and wanted[position].lstrip("?") != name:
                if not wanted[position].startswith("?"):
                    raise Problem("missing %s before %s" % (wanted[position], name))
                position += 1
            if position == len(wanted):
                raise Problem("unexpected or misplaced %s" % name)
            position += 1
        for rest in wanted[position:]:
            if not rest.startswith("?"):
                raise Problem("missing " + rest)
        return names

    def child(self, element, name):
        for item in element:
            if self.qualified(item) == name:
                return item
        return None

    def session_of(self, element, prefix, fields):
        sent = base64.b64decode((self.child(element, prefix + ":clientSessionId").text or "").strip())
        if self.scenario.get("controller_key") and self.client_key is not None:
            try:
                plain = self.key.decrypt(sent, OAEP)
            except ValueError:
                raise Problem("a token the controller key cannot open")
            session, colon, seconds = plain.rpartition(b":")
            if not colon or not re.fullmatch(rb"-?[0-9]+", seconds):
                raise Problem("a token that is no session id with seconds: %r" % plain)
            fields["seconds"] = seconds.decode()
            if session != self.session_id:
                raise Problem("an unknown session %r" % session)
            fields["session"] = session.decode("utf-8", "replace")
            return
        fields["session"] = sent.decode("utf-8", "replace")
        if sent != self.granted:
            raise Problem("an unknown session %r" % sent)

    def check_query(self, body, prefix, fields):
        self.session_of(body, prefix, fields)
        fields["queue"] = self.child(body, prefix + ":queueId").text or ""
        localization = self.child(body, prefix + ":localization")
        self.check_children(localization, ["datLoc:language", "datLoc:country"])
        fields["language"] = self.child(localization, "datLoc:language").text or ""
        fields["country"] = self.child(localization, "datLoc:country").text or ""
        fields["unit"] = self.child(body, prefix + ":unit").text or ""
        if fields["language"] not in LANGUAGES or fields["country"] not in COUNTRIES or fields["unit"] not in UNITS:
            raise Problem("unknown localisation or unit")
        for name in ("ns2:statusFilter", "apiCap:configurationFilter"):
            found = self.child(body, name)
            if found is not None:
                element = "ns2:statusElement" if name.startswith("ns2") else "apiCap:configurationElement"
                if any(self.qualified(item) != element for item in found):
                    raise Problem("a filter with other elements than " + element)
                fields["filter"] = "|".join(item.text or "" for item in found)

    def answer_login(self, body, fields):
        public_key = self.child(body, "apiLog:clientPublicKey")
        self.client_key = None
        granted = self.session_id
        if public_key is not None:
            self.client_key = serialization.load_der_public_key(base64.b64decode(public_key.text or ""))
            granted = self.client_key.encrypt(self.session_id, OAEP)
            fields["signature"] = base64.b64decode(self.child(body, "apiLog:clientSignature").text or "").decode(
                "utf-8", "replace")
        fields["client"] = self.child(body, "apiLog:clientName").text or ""
        self.granted = granted
        parts = ["<apiLog:clientSessionId>%s</apiLog:clientSessionId>" % base64.b64encode(granted).decode()]
        if self.scenario.get("controller_key"):
            der = self.key.public_key().public_bytes(serialization.Encoding.DER,
                                                     serialization.PublicFormat.SubjectPublicKeyInfo)
            if self.scenario.get("controller_key") == "truncated":
                der = der[:-1]
            parts.append("<apiLog:serverPublicKey>%s</apiLog:serverPublicKey>" % base64.b64encode(der).decode())
        parts.append(self.render("apiLog:serverVersion", self.scenario.get("server_version", "1.3.0.0")))
        parts.append(self.render("apiLog:clientQueueId", self.scenario.get("queue_id", "queue-1")))
        return "".join(parts)

    def handle(self, path, action, host, client_port, payload):
        """Answers (status, body) for one request, or a mode name for the transport."""
        fields = {"path": path, "action": action, "host": host, "client_port": client_port}
        try:
            operation = OPERATIONS.get((path, action))
            if operation is None:
                raise Problem("no operation at %s with %s" % (path, action))
            name, request, wanted, answer = operation
            fields["operation"] = name
            try:
                envelope = ET.fromstring(payload)
            except ET.ParseError as error:
                raise Problem("unreadable request: %s" % error)
            body_element = self.child(envelope, "SOAP-ENV:Body")
            if body_element is None or len(body_element) != 1 or self.qualified(body_element[0]) != request:
                raise Problem("the body holds no " + request)
            body = body_element[0]
            fields["children"] = "|".join(self.check_children(body, wanted))
            mode = self.scenario.get("answers", {}).get(name, "answer")
            if name == "login":
                inner = self.answer_login(body, fields)
            elif name == "logout":
                self.session_of(body, "apiLog", fields)
                inner = ""
            else:
                prefix = request.split(":")[0]
                self.check_query(body, prefix, fields)
                data = self.scenario.get("status" if prefix == "ns2" else "configuration", {})
                inner = "".join(self.render(key, value) for key, value in data.items())
            fields["mode"] = mode
            self.log(fields)
            if mode == "answer":
                return 200, self.envelope("<%s>%s</%s>" % (answer, inner, answer))
            if mode == "fault":
                return 500, self.fault("refused by the scenario")
            if mode in ("404", "500"):
                return int(mode), "<html><body>%s</body></html>" % mode
            if mode == "malformed":
                return 200, self.envelope("<%s><unclosed>" % answer)
            if mode == "unexpected":
                return 200, self.envelope("<apiLog:logoutResponse></apiLog:logoutResponse>")
            return mode
        except Problem as problem:
            fields["problem"] = str(problem)
            self.log(fields)
            return 500, self.fault(str(problem))

    def log(self, fields):
        line = "\x1f".join("%s=%s" % (key, value) for key, value in fields.items())
        with self.lock, open(self.log_path, "a", encoding="utf-8") as log:
            log.write(line.replace("\n", " ") + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        payload = self.rfile.read(length)
        action = (self.headers.get("SOAPAction") or "").strip('"')
        # Header texts arrive one character per byte; a host name beyond ASCII is logged as the UTF-8 it was.
        host = (self.headers.get("Host") or "").encode("iso-8859-1").decode("utf-8", "replace")
        outcome = self.server.controller.handle(self.path, action, host, self.client_address[1], payload)
        if outcome == "reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            self.connection.close()
            return
        if outcome == "stall":
            time.sleep(3600)
            return
        status, text = outcome
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/xml; charset=utf-8" if text.startswith("<?xml") else "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    """Listens on both families: IPv4 clients arrive as mapped addresses."""
    daemon_threads = True
    address_family = socket.AF_INET6

    def server_bind(self):
        self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        super().server_bind()


def main():
    scenario_path, port_path, log_path = sys.argv[1:4]
    with open(scenario_path, encoding="utf-8") as source:
        scenario = json.load(source)
    # The address with its zone as a scope id, which a plain text does not give the socket.
    address = socket.getaddrinfo(scenario.get("listen", "::"), scenario.get("port", 0), socket.AF_INET6,
                                 socket.SOCK_STREAM)[0][4]
    server = Server(address, Handler)
    server.controller = Controller(scenario, log_path)
    with open(port_path + ".new", "w") as port_file:
        port_file.write(str(server.server_address[1]))
    os.replace(port_path + ".new", port_path)
    server.serve_forever()


if __name__ == "__main__":
    main()
