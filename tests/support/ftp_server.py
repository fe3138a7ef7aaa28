"""A local FTP server for the transfer tests (run with Debian's /usr/bin/python3).

Listens on 127.0.0.1 on a free port and prints "PORT <n>" on stdout once it accepts
connections. One user, whose home folder is --root. Every command received is written to
--log as one line, verb and argument (the password masked), flushed at once. Names are kept
byte for byte: bytes that are not UTF-8 pass through as surrogates and go back to the same
bytes on disk and in the log.

--raw-log receives every command line exactly as it came off the wire, nothing masked and
nothing decoded, each as "<length> <bytes>\n": a test can then see what really reached the
server (the password included), whatever the masked log shows.

--stall GREETING keeps the greeting back; --stall VERB answers nothing to that command. Both
let a test meet the client's time-outs.

--close VERB answers that command with 421 and closes the control connection, as a host that
goes down in the middle of a command does.

--fault makes the server misbehave the way real hosts do (see FAULTS); --fault-bytes is the N of
the faults that act after N bytes.

--retr-recfm "VARrecfm 255" names a record format in the reply that opens each RETR, as z/OS
does: "125 Sending data set <name> VARrecfm 255".
--active refuses active data connections: "refused" answers EPRT and PORT with 500,
"never-connects" accepts them and never connects back (as behind a firewall).

--throttle N moves file data at about N bytes a second in both directions (pyftpdlib reads or
writes a 64 KiB block, then waits), so a transfer is still running when a test acts on it.

--no-mlsd leaves MLSD and MLST out (FEAT does not name them, they are answered 500), as many
hosts do.
--host-list makes LIST send the bytes of the file ".host-list" of the folder listed, where there
is one, in place of pyftpdlib's own lines: a test gives it a z/OS data set or member list.

--tls SAN serves explicit TLS (AUTH TLS required for the login and for data) with a
certificate for SAN ("IP:127.0.0.1", "DNS:name") issued by a CA made for this run, whose
certificate is written to --tls-ca.

--jes LEVEL adds the JES interface of a z/OS host at that level (1 or 2); --jes-step SECONDS is
how long a job stays INPUT and then ACTIVE, --jes-short-ids gives ids such as J0000101 (see
jes_host.py).

SITE SBDATACONN=(<host>,<client>), SITE ENCODING=MBCS|SBCS and SITE MBDATACONN=(<host>,UTF-8)
are answered as a z/OS host does, and from then on a transfer in the text type converts as
they say: the files on disk are in the host code page ("IBM-273" is Python's cp273), the wire
carries ISO8859-1 (single byte) or UTF-8 (with ENCODING=MBCS). A code page Python has no codec
for is refused with 501; --fault site-refused answers every SITE command 500.

--password-file PATH reads the user's password from a file of mode 0600 (refused when others
could read it), so that it never stands on the command line, where `ps` shows it to every user;
--password is for passwords that need not be kept.
"""

import argparse
import logging
import os
import socket
import stat
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

ENCODING = ("utf8", "surrogateescape")

FAULTS = {
    "": "none",
    "stor-refused": "STOR answered 553 before any data",
    "stor-fails-after-data": "STOR takes the data, then answers 451 instead of 226",
    "stor-alters-byte": "the stored copy has its first 'x' turned into 'y'",
    "stor-cuts-lines-at-80": "every stored line is cut after 80 characters (fixed-length records), 226 all the same",
    "retr-alters-byte": "RETR sends the file with its first 'x' turned into 'y'",
    "retr-drops-after-bytes": "RETR sends N bytes, closes the data connection and answers 426",
    "retr-stalls-after-125": "RETR answers 125 and then sends nothing, the data connection open",
    "never-connects-back": "PORT and EPRT are answered 200, but no data connection is made",
    "port-refused": "PORT and EPRT are answered 504",
    "stor-truncates": "the stored copy keeps only its first N bytes, 226 all the same",
    "stor-fails-and-deletes": "STOR takes the data, deletes the file it replaced and answers 451",
    "odd-replies": "every reply is multi-line, with odd texts, and goes out a few bytes per segment",
    "close-silently": "--close closes the control connection without any reply",
    "replies-echo-arguments": "every reply ends with the argument of the command it answers",
    "list-refused": "LIST, MLSD and NLST are answered 550",
    "prot-refused": "PROT is answered 534 (with --tls: after the login, over TLS)",
    "site-refused": "every SITE command is answered 500",
}

CLOSING = "421 Service not available, closing control connection."
ABORTED = "426 Connection closed; transfer aborted."
FAILED = "451 Requested action aborted: local error in processing."
# Lines with printf placeholders, a percent sign, Latin-1 and a control byte: a client must show
# such a text as it stands.
ODD_LINE = "-Note: %s %d %n 100% caf\xe9 \x01 end"
ODD_END = " [%s %d %n 100% caf\xe9]"


def altered_byte(data):
    return data.replace(b"x", b"y", 1)


def lines_cut_at_80(data):
    return b"\n".join(line[:80] for line in data.split(b"\n"))


def odd_reply(resp):
    """The same reply as a multi-line one: "ccc-" lines first, then the "ccc text" line."""
    code, text = resp[:3], resp[4:]
    return "%s%s\r\n%s-\r\n%s %s%s\r\n" % (code, ODD_LINE, code, code, text, ODD_END)


def codec_of(name):
    """Python's codec for a code page as a host names it ("IBM-273", "ISO8859-1", "UTF-8"), or
    None when Python has none."""
    import codecs
    upper = name.upper()
    candidates = [upper]
    if upper.startswith("IBM-"):
        candidates.insert(0, "cp" + upper[4:])
    if upper.startswith("ISO8859-"):
        candidates.insert(0, "iso8859_" + upper[8:])
    for candidate in candidates:
        try:
            return codecs.lookup(candidate).name
        except LookupError:
            pass
    return None


def site_pair(argument):
    """"SBDATACONN=(IBM-273,ISO8859-1)" gives ("IBM-273", "ISO8859-1"), or None."""
    value = argument.split("=", 1)[1].strip()
    if not (value.startswith("(") and value.endswith(")")) or value.count(",") != 1:
        return None
    host, client = (part.strip() for part in value[1:-1].split(","))
    return host, client


def rewrite(path, change):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(change(data))


def command_logger(log_file):
    """Writes one command to the log: verb and argument, the password masked."""

    def log_command(cmd, arg):
        shown = "****" if cmd == "PASS" else arg
        entry = cmd if not shown else cmd + " " + shown
        log_file.write(entry.encode(*ENCODING) + b"\n")
        log_file.flush()

    return log_command


def make_handler(log_file, raw_log_file, stall, close, fault, fault_bytes, scratch, retr_recfm="",
                 host_list=False):
    log_command = command_logger(log_file)

    class LoggingHandler(FTPHandler):
        unicode_errors = "surrogateescape"
        # A refused login answers at once; the default waits three seconds.
        auth_failed_timeout = 0.01
        banner = "Quillet test server ready."

        def handle(self):
            if stall == "GREETING":
                self.on_connect()
                return
            super().handle()

        def ftp_STOR(self, file, mode="w"):
            if fault == "stor-refused":
                self.respond("553 Requested action not taken.")
                return None
            if fault in ("stor-fails-after-data", "stor-fails-and-deletes"):
                self.transfer_reply = FAILED
            return super().ftp_STOR(file, mode)

        def respond(self, resp, logfun=logging.debug):
            if retr_recfm and getattr(self, "retr_name", None) and resp[:4] in ("125 ", "150 "):
                resp = "%s Sending data set %s %s" % (resp[:3], self.retr_name, retr_recfm)
                self.retr_name = None
            replacement = getattr(self, "transfer_reply", None)
            if replacement and resp.startswith("226"):
                self.transfer_reply = None
                resp = replacement
            argument = getattr(self, "last_argument", None)
            if fault == "replies-echo-arguments" and argument:
                # As some hosts do: "530 Login incorrect for <what was typed>".
                resp = "%s (%s)" % (resp, argument)
            super().respond(resp, logfun)

        def push(self, data):
            if fault != "odd-replies":
                return super().push(data)
            # Every reply goes out multi-line, a few bytes per TCP segment with a pause
            # between them, so the client must gather each line over several reads.
            text = data.decode("latin-1") if isinstance(data, bytes) else data
            if len(text) > 4 and text[3] == " ":
                text = odd_reply(text.rstrip("\r\n"))
            raw = text.encode("latin-1", "replace")
            self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            for at in range(0, len(raw), 7):
                self.socket.sendall(raw[at:at + 7])
                time.sleep(0.002)
            return None

        # The conversion SITE asked for: (host codec, single-byte client codec, UTF-8 codec) and
        # whether ENCODING=MBCS is in force.
        host_codec = None
        sb_client = None
        mbcs = False

        def site(self, argument):
            words = argument.strip()
            key = words.split("=", 1)[0].upper()
            if fault == "site-refused":
                self.respond("500 unknown command SITE")
                return
            if key == "ENCODING":
                value = words.split("=", 1)[1].strip().upper() if "=" in words else ""
                if value not in ("MBCS", "SBCS"):
                    self.respond("501 Invalid ENCODING value")
                    return
                self.mbcs = value == "MBCS"
                self.respond("200 SITE command was accepted")
                return
            if key in ("SBDATACONN", "MBDATACONN") and "=" in words:
                pair = site_pair(words)
                if pair is None or codec_of(pair[0]) is None or codec_of(pair[1]) is None:
                    self.respond("501 Data set conversion pair %s is not known" % words)
                    return
                self.host_codec = codec_of(pair[0])
                if key == "SBDATACONN":
                    self.sb_client = codec_of(pair[1])
                self.respond("200 SITE command was accepted")
                return
            self.respond("501 SITE option not known: %s" % words)

        def client_codec(self):
            if self.mbcs:
                return "utf-8"
            return self.sb_client

        def converting(self):
            return self._current_type == "a" and self.host_codec and self.client_codec()

        def on_file_received(self, file):
            if self.converting():
                host, client = self.host_codec, self.client_codec()
                rewrite(file, lambda data: data.decode(client).encode(host))
            if fault == "stor-alters-byte":
                rewrite(file, altered_byte)
            elif fault == "stor-cuts-lines-at-80":
                rewrite(file, lines_cut_at_80)
            elif fault == "stor-truncates":
                rewrite(file, lambda data: data[:fault_bytes])
            elif fault == "stor-fails-and-deletes":
                os.remove(file)

        def scratch_copy(self, file, change):
            with open(file, "rb") as f:
                data = f.read()
            copy = os.path.join(scratch, "retr-copy")
            with open(copy, "wb") as f:
                f.write(change(data))
            return copy

        def ftp_RETR(self, file):
            self.retr_name = os.path.basename(file)
            if self.converting():
                host, client = self.host_codec, self.client_codec()
                file = self.scratch_copy(file, lambda data: data.decode(host).encode(client))
            if fault == "retr-alters-byte":
                file = self.scratch_copy(file, altered_byte)
            elif fault == "retr-drops-after-bytes":
                file = self.scratch_copy(file, lambda data: data[:fault_bytes])
                self.transfer_reply = ABORTED
            elif fault == "retr-stalls-after-125":
                # The data connection (made on PORT/EPRT) stays open and silent.
                self.respond("125 Data connection already open. Transfer starting.")
                return None
            return super().ftp_RETR(file)

        def ftp_LIST(self, path):
            canned = os.path.join(path, ".host-list")
            if host_list and os.path.isfile(canned):
                with open(canned, "rb") as f:
                    self.push_dtp_data(f.read(), cmd="LIST")
                return path
            return super().ftp_LIST(path)

        def ftp_PORT(self, line):
            if fault == "port-refused":
                self.respond("504 Command not implemented for that parameter.")
                return None
            if fault == "never-connects-back":
                self.respond("200 Active data connection established.")
                return None
            return super().ftp_PORT(line)

        def ftp_EPRT(self, line):
            if fault in ("port-refused", "never-connects-back"):
                return self.ftp_PORT(line)
            return super().ftp_EPRT(line)

        def found_terminator(self):
            raw = b"".join(self._in_buffer)
            raw_log_file.write(b"%d " % len(raw) + raw + b"\n")
            raw_log_file.flush()
            super().found_terminator()

        def pre_process_command(self, line, cmd, arg):
            log_command(cmd, arg)
            if cmd == stall:
                return
            if cmd == "SITE" and arg.split("=", 1)[0].strip().upper() in (
                    "SBDATACONN", "MBDATACONN", "ENCODING") or (cmd == "SITE" and fault == "site-refused"):
                self.site(arg)
                return
            if fault == "list-refused" and cmd in ("LIST", "MLSD", "NLST"):
                self.respond("550 Listing not allowed here.")
                return
            if fault == "prot-refused" and cmd == "PROT":
                self.respond("534 Protected data connections are not offered.")
                return
            if cmd == close:
                if fault == "close-silently":
                    self.close()
                    return
                self.respond(CLOSING)
                self.close_when_done()
                return
            self.last_argument = arg
            super().pre_process_command(line, cmd, arg)

    return LoggingHandler


def refusing_active(handler, active):
    """The handler, its EPRT and PORT refused or answered without a connection back."""

    def no_connection_back(self, line):
        self.respond("200 Active data connection established.")

    def refused(self, line):
        self.respond("500 Active mode is not allowed here.")

    answer = refused if active == "refused" else no_connection_back
    return type("RefusingActiveHandler", (handler,), {"ftp_EPRT": answer, "ftp_PORT": answer})


def slow_dtp_handler(rate):
    """A data channel of about RATE bytes a second, with small socket buffers so that a client's
    upload stays in progress too instead of vanishing into the kernel's buffers."""
    import socket
    from pyftpdlib.handlers import ThrottledDTPHandler

    class SlowDTPHandler(ThrottledDTPHandler):
        read_limit = rate
        write_limit = rate

        def __init__(self, sock, cmd_channel):
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
            super().__init__(sock, cmd_channel)

    return SlowDTPHandler


def make_certificates(folder, san, ca_out):
    """A CA and a server certificate for SAN issued by it: gives (certfile, keyfile)."""
    from OpenSSL import crypto

    def key():
        k = crypto.PKey()
        k.generate_key(crypto.TYPE_RSA, 2048)
        return k

    def certificate(subject, issuer, public, signer, extensions, serial):
        cert = crypto.X509()
        cert.set_version(2)
        cert.set_serial_number(serial)
        cert.get_subject().CN = subject
        cert.gmtime_adj_notBefore(-3600)
        cert.gmtime_adj_notAfter(24 * 3600)
        cert.set_issuer(issuer.get_subject() if issuer else cert.get_subject())
        cert.set_pubkey(public)
        cert.add_extensions(extensions)
        cert.sign(signer, "sha256")
        return cert

    ca_key = key()
    ca = certificate("Quillet test CA", None, ca_key, ca_key,
                     [crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
                      crypto.X509Extension(b"keyUsage", True, b"keyCertSign, cRLSign")], 1)
    server_key = key()
    server = certificate("Quillet test host", ca, server_key, ca_key,
                         [crypto.X509Extension(b"basicConstraints", True, b"CA:FALSE"),
                          crypto.X509Extension(b"subjectAltName", False, san.encode())], 2)
    certfile = os.path.join(folder, "server-cert.pem")
    keyfile = os.path.join(folder, "server-key.pem")
    with open(certfile, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, server))
    with open(keyfile, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, server_key))
    with open(ca_out, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, ca))
    return certfile, keyfile


def with_tls(handler, certfile, keyfile):
    """The handler over TLS_FTPHandler: AUTH TLS required before the login and for data."""
    from OpenSSL import SSL
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

    class HandshakingDTPHandler(TLS_DTPHandler):
        # A client may finish the data connection's handshake before it sends RETR or STOR;
        # pyftpdlib would take that early read for a lost connection and close it.
        def readable(self):
            return self._ssl_accepting or super().readable()

    tls = type("TlsHandler", (handler, TLS_FTPHandler), {"dtp_handler": HandshakingDTPHandler})
    tls.certfile = certfile
    tls.keyfile = keyfile
    # TLS 1.2: this pyftpdlib drops a TLS 1.3 data connection that resumes the control
    # connection's session.
    tls.ssl_options = TLS_FTPHandler.ssl_options | SSL.OP_NO_TLSv1_3
    tls.tls_control_required = True
    tls.tls_data_required = True
    return tls


def read_password_file(path):
    """The password: the file's bytes, decoded as command lines are. A file that others could
    read is refused, since the password would no longer be the user's."""
    descriptor = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    try:
        status = os.fstat(descriptor)
        if not stat.S_ISREG(status.st_mode) or status.st_mode & 0o077:
            sys.exit("ftp_server.py: the password file must be a regular file of mode 0600: "
                     + path)
        data = b""
        while chunk := os.read(descriptor, 4096):
            data += chunk
    finally:
        os.close(descriptor)
    return data.decode(*ENCODING)


def exit_with_parent():
    """Ends the server when stdin closes: the test that started it has ended, however."""
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="the user's home folder")
    parser.add_argument("--log", required=True, help="file that receives every command")
    parser.add_argument("--raw-log", required=True, help="every command line as received")
    parser.add_argument("--user", default="joe")
    parser.add_argument("--password", default="secret",
                        help="a password that need not be kept from others (`ps` shows it)")
    parser.add_argument("--password-file", default="",
                        help="a file of the user's own (mode 0600) holding the password")
    parser.add_argument("--stall", default="", help="GREETING or a command verb")
    parser.add_argument("--close", default="", help="a command verb answered 421, then closed")
    parser.add_argument("--fault", default="", choices=sorted(FAULTS), help="a misbehaviour")
    parser.add_argument("--fault-bytes", type=int, default=100, help="the N of the faults")
    parser.add_argument("--retr-recfm", default="", help="record format named on RETR")
    parser.add_argument("--active", default="", choices=["", "refused", "never-connects"])
    parser.add_argument("--throttle", type=int, default=0, help="bytes a second of file data")
    parser.add_argument("--no-mlsd", action="store_true", help="no MLSD, no MLST")
    parser.add_argument("--host-list", action="store_true", help="LIST sends .host-list")
    parser.add_argument("--jes", type=int, default=0, choices=[0, 1, 2], help="JES level")
    parser.add_argument("--jes-step", type=float, default=0, help="seconds INPUT, then ACTIVE")
    parser.add_argument("--jes-short-ids", action="store_true", help="ids such as J0000101")
    parser.add_argument("--tls", default="", help="the certificate's subjectAltName")
    parser.add_argument("--tls-ca", default="", help="file that receives the CA certificate")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    authorizer = DummyAuthorizer()
    password = read_password_file(args.password_file) if args.password_file else args.password
    authorizer.add_user(args.user, password, args.root, perm="elradfmwMT")

    log_file = open(args.log, "ab", buffering=0)
    raw_log_file = open(args.raw_log, "ab", buffering=0)
    scratch = os.path.dirname(os.path.abspath(args.log))
    handler = make_handler(
        log_file,
        raw_log_file,
        args.stall.upper(),
        args.close.upper(),
        args.fault,
        args.fault_bytes,
        scratch,
        args.retr_recfm,
        args.host_list,
    )
    if args.no_mlsd:
        handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items()
                              if k not in ("MLSD", "MLST")}
    if args.jes:
        import jes_host
        handler = jes_host.with_jes(handler, args.jes, args.jes_step, args.jes_short_ids,
                                    command_logger(log_file))
    if args.active:
        handler = refusing_active(handler, args.active)
    if args.throttle:
        handler.dtp_handler = slow_dtp_handler(args.throttle)
    if args.tls:
        handler = with_tls(handler, *make_certificates(scratch, args.tls, args.tls_ca))
    handler.authorizer = authorizer
    handler.permit_foreign_addresses = False

    threading.Thread(target=exit_with_parent, daemon=True).start()
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
