"""A local FTP server for the upload tests: serves one folder on 127.0.0.1 to one account.

Usage: ftpserver.py ROOT USER PASSWORD [--afbryd NAME:N]
Prints the port on the first line of stdout, then serves until killed. With --afbryd the
server drops the control connection at the first N uploads of a file called NAME.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    afbryd_navn, afbryd_antal = None, 0
    if len(sys.argv) > 5 and sys.argv[4] == '--afbryd':
        afbryd_navn, antal = sys.argv[5].rsplit(':', 1)
        afbryd_antal = int(antal)

    class Handler(FTPHandler):
        afbrudt = 0

        def ftp_STOR(self, file, mode='w'):
            if os.path.basename(file) == afbryd_navn and Handler.afbrudt < afbryd_antal:
                Handler.afbrudt += 1
                self.close()
                return
            return FTPHandler.ftp_STOR(self, file, mode)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm='elradfmwMT')
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(('127.0.0.1', 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == '__main__':
    main()
