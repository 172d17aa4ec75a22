"""The window manager's pings (_NET_WM_PING), sent to a window as a desktop
sends them and timed until its answer: a window that answers none for about
five seconds is "not responding" on every desktop."""

import threading
import time

from Xlib import X
from Xlib import display as xdisplay
from Xlib.protocol import event as xevent


class Pinger(threading.Thread):
    """Pings a window every `every` seconds from a connection of its own,
    until stop(); `sent` and `answered` map each ping's number to the
    monotonic time it was sent and answered."""

    def __init__(self, display_name, window, every=0.1):
        super().__init__(daemon=True)
        self.every = every
        self.display = xdisplay.Display(display_name)
        self.root = self.display.screen().root
        # The answer goes to the root window, to whoever listens there for
        # its changes or its children's (clients differ): a window manager
        # does; so does this.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self.window = self.display.create_resource_object("window", int(window))
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.ping = self.display.intern_atom("_NET_WM_PING")
        self.sent = {}
        self.answered = {}
        self.lock = threading.Lock()
        # When the X server was busy for others (a screenshot reads the whole
        # screen): a ping that waited then says nothing of the window.
        self.excused = []
        self._halt = threading.Event()

    def run(self):
        number = 0
        due = time.monotonic()
        while not self._halt.is_set():
            now = time.monotonic()
            if now >= due:
                number += 1
                message = xevent.ClientMessage(window=self.window, client_type=self.protocols,
                                               data=(32, [self.ping, number, self.window.id, 0, 0]))
                # No event mask: the event goes to the window's own client.
                self.window.send_event(message, event_mask=0)
                self.display.flush()
                with self.lock:
                    self.sent[number] = now
                due += self.every
            while self.display.pending_events():
                e = self.display.next_event()
                if e.type != X.ClientMessage or e.client_type != self.protocols:
                    continue
                fmt, data = e.data
                if fmt == 32 and data[0] == self.ping and e.window.id == self.root.id:
                    with self.lock:
                        self.answered.setdefault(data[1], time.monotonic())
            time.sleep(0.005)

    def stop(self):
        if self._halt.is_set():
            return
        self._halt.set()
        self.join(5)
        self.display.close()

    def last_sent(self):
        with self.lock:
            return max(self.sent) if self.sent else 0

    def was_answered(self, number):
        with self.lock:
            return number in self.answered

    def busy(self, what):
        """Runs `what`, during which the X server is busy for others."""
        begun = time.monotonic()
        try:
            return what()
        finally:
            with self.lock:
                self.excused.append((begun, time.monotonic()))

    def _excused(self, begun, ended):
        return any(b <= ended and begun <= e for b, e in self.excused)

    def worst(self, start, end):
        """Over the pings sent from `start` to `end`, those that waited while
        the X server was busy for others left out: how many, the longest wait
        for an answer (None for one never answered), and the longest gap
        between two answers in a row."""
        with self.lock:
            numbers = [n for n, t in self.sent.items()
                       if start <= t <= end and not self._excused(t, self.answered.get(n, end))]
            waits = [self.answered[n] - self.sent[n] if n in self.answered else None for n in numbers]
            times = sorted(self.answered[n] for n in numbers if n in self.answered)
            gaps = [b - a for a, b in zip(times, times[1:]) if not self._excused(a, b)]
        worst_wait = None if None in waits else max(waits, default=0.0)
        return len(numbers), worst_wait, max(gaps, default=0.0)

    def slow(self, start, end, limit):
        """The pings sent from `start` to `end` that waited `limit` seconds
        or more, as (seconds after `start`, wait or None)."""
        with self.lock:
            return [(round(t - start, 2), round(self.answered[n] - t, 3) if n in self.answered else None)
                    for n, t in sorted(self.sent.items())
                    if start <= t <= end and (n not in self.answered or self.answered[n] - t >= limit)]
