"""Registry settings in the test Wine prefix, written the way the lobby (and the
system) would: the lobby's proxy settings, the relay tunnel's, the system
proxy, and the lobby's shared folder."""

import os
import subprocess
import tempfile
from typing import Optional

PROXY_KEY = r"HKEY_CURRENT_USER\Software\Brennolux\Game\Share\Proxy"
SHARE_KEY = r"HKEY_CURRENT_USER\Software\Brennolux\Game\Share"
SYSTEM_PROXY_KEY = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings"


def _wine() -> str:
    return os.environ.get("WINE", "/usr/lib/wine/wine64")


def _run(args) -> None:
    env = dict(os.environ, LC_ALL="zh_CN.UTF-8")
    subprocess.run([_wine()] + args, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False, timeout=60)


def _text(s: str) -> str:
    return s.replace("\\", "\\\\").replace('"', '\\"')


def _regedit(lines) -> None:
    fd, path = tempfile.mkstemp(suffix=".reg")
    with os.fdopen(fd, "w", encoding="latin-1", newline="\r\n") as f:
        f.write("\n".join(["REGEDIT4", ""] + list(lines)) + "\n")
    try:
        _run(["regedit", "/S", wine_path(path)])
    finally:
        os.unlink(path)


def wine_path(path: str) -> str:
    """A Unix path as the Windows program sees it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def set_proxy(host: str, port: int, version: int, user: str = "", password: str = "",
              enable: int = 1) -> None:
    """Writes the SOCKS settings the client reads at every connection attempt."""
    lines = ["[-%s]" % PROXY_KEY, "", "[%s]" % PROXY_KEY,
             '"ProxyEnable"=dword:%08x' % enable, '"SocksServer"="%s"' % _text(host),
             '"SocksPort"=dword:%08x' % port, '"SocksVersion"=dword:%08x' % version]
    if user:
        lines.append('"UserName"="%s"' % _text(user))
    if password:
        lines.append('"Password"="%s"' % _text(password))
    _regedit(lines)


def set_tunnel(relay: str, relay_port: int, proxy_type: int, proxy: str = "",
               proxy_port: int = 0, user: str = "", password: str = "") -> None:
    """The relay tunnel's settings: HTTP (version 1) with a relay server and, for
    type 2, an HTTP proxy."""
    lines = ["[-%s]" % PROXY_KEY, "", "[%s]" % PROXY_KEY, '"ProxyEnable"=dword:00000001',
             '"SocksVersion"=dword:00000001', '"HttpProxyType"=dword:%08x' % proxy_type,
             '"TransServer"="%s"' % _text(relay), '"TransServerPort"=dword:%08x' % relay_port]
    if proxy:
        lines += ['"HttpProxyServer"="%s"' % _text(proxy),
                  '"HttpProxyPort"=dword:%08x' % proxy_port]
    if user:
        lines.append('"HttpProxyUser"="%s"' % _text(user))
    if password:
        lines.append('"HttpProxyPass"="%s"' % _text(password))
    _regedit(lines)


def clear_proxy() -> None:
    _run(["reg", "delete", PROXY_KEY, "/f"])


def set_system_proxy(server: Optional[str], enable: int) -> None:
    """The system's own proxy ("ProxyEnable", "ProxyServer"); server None leaves it out."""
    lines = ["[%s]" % SYSTEM_PROXY_KEY, '"ProxyEnable"=dword:%08x' % enable]
    lines.append('"ProxyServer"="%s"' % _text(server) if server else '"ProxyServer"=-')
    _regedit(lines)


def clear_system_proxy() -> None:
    _regedit(["[%s]" % SYSTEM_PROXY_KEY, '"ProxyEnable"=-', '"ProxyServer"=-'])


def set_share(folder: str, use_80_port_service: int = 0) -> None:
    """The lobby's shared folder (a Unix folder) and its port-80 service mode."""
    _regedit(["[%s]" % SHARE_KEY, '"Path"="%s"' % _text(wine_path(folder)),
              '"Use80PortSvr"=dword:%08x' % use_80_port_service])


def clear_share() -> None:
    _regedit(["[%s]" % SHARE_KEY, '"Path"=-', '"Use80PortSvr"=-'])
