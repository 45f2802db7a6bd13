"""A scripted game-server peer for the client's tests (standard library only).

codec     the wire: message framing, compressed bodies, the transport transform
server    a loopback game server that plays a scenario of steps per connection
scenario  the steps a scenario is made of
socks     a small SOCKS4/4a/5 proxy with scripted faults
proxies   the real proxies from Debian (microsocks, danted), started on free ports
probe     the client side: tests/tools/net_probe.exe under Wine
wine      registry settings inside the test Wine prefix
"""
