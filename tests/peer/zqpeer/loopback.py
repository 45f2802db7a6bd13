"""A threaded server on a loopback port the system picks: each accepted client
is handed to `_client` on a thread of its own."""

import select
import socket
import threading


class LoopbackServer:
    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self._stop = False
        self._thread = threading.Thread(target=self._serve, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop = True
        self._thread.join(5)
        self.listener.close()

    def _serve(self):
        while not self._stop:
            ready, _, _ = select.select([self.listener], [], [], 0.1)
            if ready:
                c, _ = self.listener.accept()
                self._accepted(c)
                threading.Thread(target=self._client, args=(c,), daemon=True).start()

    def _accepted(self, c: socket.socket) -> None:
        """Called on the accepting thread before the client's own starts."""

    def _client(self, c: socket.socket) -> None:
        raise NotImplementedError
