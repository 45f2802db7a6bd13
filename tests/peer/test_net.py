"""The connection against the scripted game server and real proxies: the client
is tests/tools/net_probe.exe under Wine, every socket on 127.0.0.1."""

import os
import re
import shutil
import socket
import struct
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zqpeer import codec, framework, interconnect, wine  # noqa: E402
from zqpeer.probe import NetProbe  # noqa: E402
from zqpeer.proxies import Danted, Microsocks, Tinyproxy, free_port  # noqa: E402
from zqpeer.relay import RelayServer, decode_server  # noqa: E402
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
        data = bytes.fromhex("2E030040100000000400000078 9C636460600000000800 02".replace(" ", ""))
        with GamePeer([Raw(data), Stall(1.0)]) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            self.assertEqual("msg 32E - 01000000", probe.wait_event("msg "))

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


def gbk_hex(text: str) -> str:
    return text.encode("gbk").hex().upper()


class Login(unittest.TestCase):
    """The channel entry: net_probe's "login" runs EnterChannel."""

    def setUp(self):
        wine.clear_proxy()

    def test_accepted_login_bytes_players_and_attributes(self):
        players = [framework.Player(2, "p2", "Two", 1), framework.Player(0, "p0", "Zero", 0),
                   framework.Player(1, "me", "Me", 1), framework.Player(3, "p3", "Three", 0)]
        answer = framework.AnswerLogin(framework.login_reply(players=players,
                                                             attributes="2,0,45"))
        with GamePeer([answer, Stall(1.0)]) as peer, NetProbe() as probe:
            self.assertEqual("entered", probe.command("login 127.0.0.1 %d me 1" % peer.port))
            got = [e for e in probe.events if e.startswith(("player ", "attr "))]
        self.assertEqual(["player 2 p2 Two 1", "player 0 p0 Zero 0", "player 1 me Me 1",
                          "player 3 p3 Three 0", "attr 6 2,0,45"], got)
        req = answer.requests[0]
        self.assertEqual(("me", b"probe-login-text", "probe room", 1), (req.user, req.login_text,
                                                                        req.room, req.seat))
        self.assertEqual(b"\x03\x00\x00\x00", req.raw[104:108])

    def test_refusals_show_their_text(self):
        for result, text_id in ((framework.ILLEGAL_USER, 29915), (framework.REFUSED, 29914)):
            with self.subTest(result=result):
                answer = framework.AnswerLogin(framework.login_reply(result))
                with GamePeer([answer, Stall(1.0)]) as peer, NetProbe() as probe:
                    probe.command("prompts on")
                    answer_line = probe.command("login 127.0.0.1 %d me 0" % peer.port)
                    self.assertTrue(answer_line.startswith("error "), answer_line)
                    self.assertEqual("box %d 16 0" % text_id,
                                     " ".join(probe.wait_event("box ").split()[:4]))

    def test_answer_with_three_players_is_refused(self):
        reply = framework.login_reply(players=framework.four_players()[:3])
        with GamePeer([framework.AnswerLogin(reply), Stall(1.0)]) as peer, NetProbe() as probe:
            probe.command("prompts on")
            self.assertTrue(probe.command("login 127.0.0.1 %d me 0" % peer.port).startswith("error"))
            self.assertTrue(probe.wait_event("box ").startswith("box 29914 16 0"))


class FrameworkOverTheWire(unittest.TestCase):
    def setUp(self):
        wine.clear_proxy()

    def test_local_address_answered_in_network_order(self):
        seen = {}

        def scenario(conn):
            conn.write(framework.local_address().encode())
            seen["answer"] = framework.decode_local_address(conn.read_message())
            seen["client"] = conn.sock.getpeername()
            conn.drain(0.5)

        with GamePeer(scenario) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            peer.done.wait(10)
        self.assertEqual(seen["client"], seen["answer"])

    def test_question_without_entered_text_answers_id_and_button(self):
        seen = {}

        def scenario(conn):
            conn.write(framework.question(77, "ready?", style=1, wants_answer=True).encode())
            seen["answer"] = framework.decode_question_answer(conn.read_message())
            conn.drain(0.5)

        with GamePeer(scenario) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            peer.done.wait(10)
            self.assertTrue(probe.wait_event("box ").endswith(gbk_hex("ready?")))
        self.assertEqual((77, 1, None), seen["answer"])

    def test_game_ended_by_kickout_shows_29917_closes_and_reaches_the_game(self):
        steps = [Expect(0x301), Send(framework.game_ended(2, "me")), Stall(2.0)]
        with GamePeer(steps) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            probe.command("prompts on")
            probe.command("send 301 -")
            box = probe.wait_event("box ")
            self.assertTrue(box.startswith("box 0 16 0 " + gbk_hex("***警告***")), box)
            self.assertEqual("closed -1", probe.wait_event("closed "))
            self.assertTrue(probe.wait_event("msg ").startswith("msg FFFFFFFF 2 6D65"))

    def test_truncated_framework_bodies_change_nothing(self):
        cut = [codec.Message(i, b"\x01" * n) for i, n in
               ((framework.SERVER_NOTICE, 27), (framework.PLAYER_OFFLINE, 19),
                (framework.SERVER_QUESTION, 15), (framework.SERVER_MSGBOX, 11),
                (framework.WEB_NOTICE, 647), (framework.CAN_LEAVE, 3))]
        cut += [codec.Message(i, b"\x01" * 19, 1) for i in
                (framework.PLAYER_LEFT, framework.TRUST_EXIT, framework.TRUST_STATE,
                 framework.GAME_ENDED)]
        steps = [Expect(0x301)] + [Send(m) for m in cut] + [Reply(result=1, body=b"ok"),
                                                             Stall(1.0)]
        with GamePeer(steps) as peer, NetProbe() as probe:
            probe.command("connect 127.0.0.1 %d" % peer.port)
            probe.command("prompts on")
            probe.command("send 301 -")
            self.assertEqual("reply 80000300 1 6F6B", probe.command("request 300 - 10"))
            self.assertEqual([], [e for e in probe.events if e.startswith(("box", "closed"))])


class Tunnel(unittest.TestCase):
    """The HTTP relay tunnel to the scripted game server: the relay server of
    zqpeer.relay and tinyproxy in front of it."""

    def setUp(self):
        wine.clear_proxy()

    def tearDown(self):
        wine.clear_proxy()

    def reach(self, host="127.0.0.1"):
        with GamePeer([Reply(result=1, body=b"hi"), Expect(0x301), Stall(1.0)]) as peer, \
                NetProbe() as probe:
            self.assertEqual("connected", probe.command("connect %s %d" % (host, peer.port)))
            self.assertEqual("reply 80000300 1 6869", probe.command("request 300 - 10"))
            self.assertEqual("sent", probe.command("send 301 " + "AB" * 3000))
            peer.done.wait(10)
        self.assertEqual([], peer.errors)
        return peer

    def connect_error(self, host="127.0.0.1", port=8000):
        with NetProbe() as probe:
            return probe.command("connect %s %d" % (host, port))

    def test_relay_without_proxy_carries_the_connection(self):
        with RelayServer() as relay:
            wine.set_tunnel("127.0.0.1", relay.port, 0)
            peer = self.reach()
        get, post = relay.gets()[0], relay.posts()[0]
        self.assertTrue(get.target.startswith("/default.asp?SERIALNO=&METHOD=CONNECT&USERID=&"))
        self.assertEqual(("127.0.0.1", peer.port), decode_server(get.query))
        self.assertEqual("ZQHTTPCLIENT", get.headers["useragent"])
        self.assertEqual("127.0.0.1:%d" % relay.port, get.headers["host"])
        self.assertEqual("S-4711", post.headers["serialno"])
        self.assertEqual("1073741824", post.headers["content-length"])
        self.assertEqual([], relay.errors)

    def test_server_address_and_port_as_the_relay_reads_them(self):
        with RelayServer(plan=[("status", 503)]) as relay:
            wine.set_tunnel("127.0.0.1", relay.port, 0)
            self.assertTrue(self.connect_error("1.2.3.4", 8000).startswith("error"))
        query = relay.gets()[0].query
        self.assertEqual(("67305985", "16415"), (query["SERVERIP"], query["SERVERPORT"]))

    def test_interim_100_then_200(self):
        with RelayServer(plan=["continue"]) as relay:
            wine.set_tunnel("127.0.0.1", relay.port, 0)
            self.reach()

    def test_200_without_serial_fails_without_a_post(self):
        with RelayServer(plan=["no-serial"]) as relay:
            wine.set_tunnel("127.0.0.1", relay.port, 0)
            self.assertTrue(self.connect_error().startswith("error"))
        self.assertEqual([], relay.posts())

    def test_redirect_goes_to_the_location_with_its_route(self):
        for route in ("route-7", None):
            with self.subTest(route=route), RelayServer() as second, \
                    RelayServer(plan=[("redirect", "127.0.0.1:%d" % second.port, route)]) as first:
                wine.set_tunnel("127.0.0.1", first.port, 0)
                self.reach()
                get = second.gets()[0]
                self.assertEqual(route or "", get.headers["redirect-route"])
                self.assertEqual("127.0.0.1:%d" % first.port, get.headers["host"])

    def test_four_redirects_fail(self):
        with RelayServer() as relay:
            relay.plan = [("redirect", "127.0.0.1:%d" % relay.port, "again")]
            wine.set_tunnel("127.0.0.1", relay.port, 0)
            self.assertTrue(self.connect_error().startswith("error"))
        self.assertEqual(4, len(relay.gets()))

    def test_connect_through_tinyproxy(self):
        for user, password in (("", ""), ("zquser", "zq-pass")):
            with self.subTest(user=user), RelayServer() as relay, \
                    Tinyproxy(user, password) as proxy:
                wine.set_tunnel("127.0.0.1", relay.port, 2, "127.0.0.1", proxy.port, user,
                                password)
                self.reach()
                self.assertEqual([], relay.requests)  # CONNECT carried it

    def test_tinyproxy_refusing_connect_relays_in_absolute_form(self):
        with RelayServer() as relay, Tinyproxy("zquser", "zqpass", connect_ports=[443]) as proxy:
            wine.set_tunnel("127.0.0.1", relay.port, 2, "127.0.0.1", proxy.port, "zquser",
                            "zqpass")
            self.reach()
            # CONNECT was tried first and refused; the relay requests name the relay.
            log = proxy.log()
            self.assertRegex(log, r"CONNECT 127\.0\.0\.1:\d+ HTTP/1\.1")
            self.assertIn("GET http://127.0.0.1:%d/default.asp?SERIALNO=" % relay.port, log)
            self.assertIn("POST http://127.0.0.1:%d/default.asp HTTP/1.0" % relay.port, log)
        self.assertEqual(1, len(relay.gets()))
        self.assertEqual(1, len(relay.posts()))
        self.assertNotIn("proxy-authorization", relay.gets()[0].headers)

    def test_wrong_proxy_password_fails(self):
        with RelayServer() as relay, Tinyproxy("zquser", "zqpass") as proxy:
            wine.set_tunnel("127.0.0.1", relay.port, 2, "127.0.0.1", proxy.port, "zquser", "no")
            self.assertTrue(self.connect_error().startswith("error"))
        self.assertEqual([], relay.requests)

    def test_system_proxy_only_while_switched_on(self):
        try:
            with RelayServer() as relay, Tinyproxy() as proxy:
                wine.set_system_proxy("127.0.0.1:%d" % proxy.port, 1)
                wine.set_tunnel("127.0.0.1", relay.port, 1)
                self.reach()
                self.assertEqual([], relay.requests)  # CONNECT through the system proxy
                wine.set_system_proxy("127.0.0.1:%d" % proxy.port, 0)
                self.reach()
                self.assertEqual(1, len(relay.gets()))  # straight to the relay
        finally:
            wine.clear_system_proxy()

    def test_system_proxy_by_name_is_no_tunnel(self):
        try:
            with RelayServer() as relay:
                wine.set_system_proxy("localhost:3128", 1)
                wine.set_tunnel("127.0.0.1", relay.port, 1)
                self.reach()  # the settings are invalid: a direct connection
                self.assertEqual([], relay.requests)
        finally:
            wine.clear_system_proxy()


LOG_LINE = re.compile(r"\d\d/\d\d/\d\d \d\d:\d\d:\d\d [ \d]{4}\d \[连接\]")


class Interconnect(unittest.TestCase):
    """The interconnect proxy chain: microsocks as the SOCKS5 relay named in the
    shared folder's langrsc.ini."""

    def setUp(self):
        wine.clear_proxy()
        self.share = tempfile.mkdtemp(prefix="zqshare_")
        wine.set_share(self.share)

    def tearDown(self):
        wine.clear_share()
        wine.clear_proxy()
        shutil.rmtree(self.share, ignore_errors=True)

    def reach(self):
        with GamePeer([Reply(result=1, body=b"hi"), Stall(1.0)]) as peer:
            self.configure(peer.port)
            with NetProbe() as probe:
                self.assertEqual("connected", probe.command("connect 127.0.0.1 %d" % peer.port))
                self.assertEqual("reply 80000300 1 6869", probe.command("request 300 - 10"))
        return peer

    def configure(self, game_port):
        interconnect.write_langrsc(self.share, self.proxy_port, "teln-user", self.password,
                                   ["127.0.0.1;%d" % game_port])
        interconnect.write_dat(self.share, servers=[("127.0.0.1", game_port)])

    def test_through_microsocks_with_the_teln_login(self):
        with Microsocks("teln-user", "teln-pwd") as proxy:
            self.proxy_port, self.password = proxy.port, "teln-pwd"
            peer = self.reach()
        log = interconnect.read_log(self.share)
        self.assertEqual("-" * 85, log[0])
        self.assertIn("[连接]当前使用互联代理连接 GSIP:127.0.0.1:%d TPIP:127.0.0.1:%d"
                      % (peer.port, proxy.port), "\n".join(log))
        for line in log[1:]:
            self.assertRegex(line, LOG_LINE)
        with open(os.path.join(self.share, "TelnProxy.log"), "rb") as f:
            self.assertNotIn(b"teln-pwd", f.read())

    def test_refused_login_falls_back_to_direct(self):
        with Microsocks("teln-user", "teln-pwd") as proxy:
            self.proxy_port, self.password = proxy.port, "wrong"
            self.reach()
        self.assertTrue(any("[连接]Socket5代理协议发送失败切回直连方式" in l
                            for l in interconnect.read_log(self.share)))

    def test_lobby_proxy_switched_on_goes_direct(self):
        wine.set_proxy("", 0, 5)  # switched on, but nothing the client can use
        with Microsocks("teln-user", "teln-pwd") as proxy:
            self.proxy_port, self.password = proxy.port, "teln-pwd"
            self.reach()
        log = "\n".join(interconnect.read_log(self.share))
        self.assertIn("[连接]当前使用了其它代理服务器，互联代理不启用。", log)
        self.assertNotIn("TPIP", log)


if __name__ == "__main__":
    unittest.main()
