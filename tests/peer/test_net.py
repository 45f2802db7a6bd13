"""The connection against the scripted game server and real proxies: the client
is tests/tools/net_probe.exe under Wine, every socket on 127.0.0.1."""

import os
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zqpeer import codec, wine  # noqa: E402
from zqpeer.probe import NetProbe  # noqa: E402
from zqpeer.proxies import Danted, Microsocks, free_port  # noqa: E402
from zqpeer.scenario import (Close, Expect, InstallTransform, Raw, Reply, Send,  # noqa: E402
                             Stall)
from zqpeer.server import GamePeer  # noqa: E402
from zqpeer.socks import SocksProxy  # noqa: E402

M = codec.Message


class Framing(unittest.TestCase):
    def setUp(self):
        wine.clear_proxy()

    def test_twenty_bytes_one_per_segment_delivered_once(self):
        msg = M(0x50011, bytes(range(12)))
        with GamePeer([Send(msg, split=1, delay=0.01), Stall(1.0)]) as peer, NetProbe() as probe:
            self.assertEqual("connected", probe.command("connect 127.0.0.1 %d" % peer.port))
            self.assertEqual("msg 50011 - 000102030405060708090A0B", probe.wait_event("msg "))
            probe.command("send 201 -")  # a round trip: anything further would show by now
            self.assertEqual([], probe.messages())

    def test_two_messages_in_one_segment_delivered_in_order(self):
        data = M(0x301, b"\x01").encode() + M(0x80000302, b"\x02", 5).encode()
        with GamePeer([Raw(data), Stall(1.0)]) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("msg 301 - 01", probe.wait_event("msg "))
            self.assertEqual("msg 80000302 5 02", probe.wait_event("msg "))

    def test_compressed_message_delivered_inflated(self):
        data = bytes.fromhex("2D020040100000000400000078 9C636460600000000800 02".replace(" ", ""))
        with GamePeer([Raw(data), Stall(1.0)]) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("msg 22D - 01000000", probe.wait_event("msg "))

    def test_compressed_reply_keeps_result(self):
        steps = [Reply(result=7, body=b"hello" * 20, compress=True), Stall(1.0)]
        with GamePeer(steps) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            answer = probe.command("request 300 AB 10")
            self.assertEqual("reply 80000300 7 " + (b"hello" * 20).hex().upper(), answer)

    def test_reply_wait_runs_out_with_10203(self):
        with GamePeer([Stall(4.0)]) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("error 10203", probe.command("request 300 - 1"))
            self.assertEqual("closed 10060", probe.wait_event("closed "))

    def test_close_after_half_a_message_reported_with_0(self):
        half = M(0x301, b"\x01" * 10).encode()[:12]
        with GamePeer([Raw(half), Close()]) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("closed 0", probe.wait_event("closed "))
            self.assertEqual([], probe.messages())

    def test_reset_by_peer_reported_with_10054(self):
        with GamePeer([Expect(), Close(abrupt=True)]) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            probe.command("send 301 -")
            # Wine reports a reset as a plain close (code 0) where Windows gives
            # 10054; both show the same text.
            self.assertIn(probe.wait_event("closed "), ("closed 10054", "closed 0"))

    def test_held_message_delivered_on_release(self):
        steps = [Expect(0x301), Send(M(0x302, b"\x07")), Stall(2.0)]
        with GamePeer(steps) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("ok", probe.command("hold"))
            probe.command("send 301 -")
            time.sleep(1.0)  # the message arrives meanwhile
            probe.command("hold")  # a round trip: a delivered message would show by now
            self.assertEqual([], probe.messages())
            self.assertEqual("ok", probe.command("release"))
            self.assertEqual("msg 302 - 07", probe.wait_event("msg "))


class TransportTransform(unittest.TestCase):
    def setUp(self):
        wine.clear_proxy()

    def test_trusted_block_transforms_both_directions(self):
        waiting = M(0x303, b"already waiting")
        steps = [InstallTransform(send_state=0x1234, recv_state=0xBEEF, then=[waiting]),
                 Send(M(0x304, b"later")), Expect(0x305), Reply(result=3, body=b"ok"), Stall(1.0)]
        with GamePeer(steps) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("msg 303 - " + b"already waiting".hex().upper(), probe.wait_event("msg "))
            self.assertEqual("msg 304 - " + b"later".hex().upper(), probe.wait_event("msg "))
            self.assertEqual("sent", probe.command("send 305 0102"))
            self.assertEqual("reply 80000306 3 6F6B", probe.command("request 306 - 10"))
        conn = peer.connections[0]
        self.assertEqual([], peer.errors)
        self.assertEqual(M(0x305, b"\x01\x02"), conn.received[0])
        # On the wire the client's bytes are not the plain message.
        self.assertNotEqual(M(0x305, b"\x01\x02").encode(), bytes(conn.raw[:10]))

    def test_untrusted_block_closes_with_minus_one(self):
        steps = [InstallTransform(1, 2, send_block=b"\x90\x90\xc3"), Stall(2.0)]
        with GamePeer(steps) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("closed -1", probe.wait_event("closed "))

    def test_blocks_longer_than_message_close_with_minus_one(self):
        body = struct.pack("<IIII", 0, 0, 0xFFFFFFF0, 0x20)
        with GamePeer([Send(M(codec.TRANSFORM, body)), Stall(2.0)]) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("closed -1", probe.wait_event("closed "))


class Proxies(unittest.TestCase):
    """Each connects to the scripted server through a proxy and gets a reply."""

    def tearDown(self):
        wine.clear_proxy()

    def reach_server(self, host="127.0.0.1"):
        with GamePeer([Reply(result=1, body=b"hi"), Stall(1.0)]) as peer, NetProbe() as probe:
            self.assertEqual("connected", probe.command("connect %s %d" % (host, peer.port)))
            self.assertEqual("reply 80000300 1 6869", probe.command("request 300 - 10"))
            return peer

    def connect_error(self, host="127.0.0.1", port=None):
        with NetProbe() as probe:
            return probe.command("connect %s %d" % (host, port or free_port()))

    def test_socks5_with_password_through_microsocks(self):
        with Microsocks("zquser", "zqpass") as proxy:
            wine.set_proxy("127.0.0.1", proxy.port, 5, "zquser", "zqpass")
            self.reach_server()

    def test_socks5_wrong_password_through_microsocks_fails_10202(self):
        with Microsocks("zquser", "zqpass") as proxy:
            wine.set_proxy("127.0.0.1", proxy.port, 5, "zquser", "wrong")
            self.assertEqual("error 10202", self.connect_error())

    def test_socks5_through_dante(self):
        with Danted() as proxy:
            wine.set_proxy("127.0.0.1", proxy.port, 5)
            self.reach_server()

    def test_socks4_through_dante(self):
        with Danted() as proxy:
            wine.set_proxy("127.0.0.1", proxy.port, 4)
            self.reach_server()

    def test_socks4a_through_peer_proxy_sends_the_name(self):
        with SocksProxy() as proxy:
            wine.set_proxy("127.0.0.1", proxy.port, 4)
            peer = self.reach_server(host="localhost")
            self.assertEqual(4, proxy.requests[0][0])
            self.assertEqual("localhost", proxy.requests[0][1])
            self.assertEqual(peer.port, proxy.requests[0][2])

    def test_closed_proxy_port_fails_10201(self):
        wine.set_proxy("127.0.0.1", free_port(), 5)
        self.assertEqual("error 10201", self.connect_error())

    def test_bad_proxy_replies_fail_10202(self):
        for version in (4, 5):
            with self.subTest(version=version), SocksProxy(fault="bad-reply") as proxy:
                wine.set_proxy("127.0.0.1", proxy.port, version)
                self.assertEqual("error 10202", self.connect_error())

    def test_unresolvable_proxy_name_fails_11001(self):
        wine.set_proxy("no-such-proxy.invalid", 1080, 5)
        self.assertEqual("error 11001", self.connect_error())

    def test_unresolvable_server_name_fails_11001(self):
        wine.clear_proxy()
        self.assertEqual("error 11001", self.connect_error(host="no-such-host.invalid"))


if __name__ == "__main__":
    unittest.main()
