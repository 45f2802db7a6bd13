"""Registry settings in the test Wine prefix, written the way the lobby would."""

import os
import subprocess
import tempfile

PROXY_KEY = r"HKEY_CURRENT_USER\Software\Brennolux\Game\Share\Proxy"


def _wine() -> str:
    return os.environ.get("WINE", "/usr/lib/wine/wine64")


def _run(args) -> None:
    env = dict(os.environ, LC_ALL="zh_CN.UTF-8")
    subprocess.run([_wine()] + args, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False, timeout=60)


def set_proxy(host: str, port: int, version: int, user: str = "", password: str = "",
              enable: int = 1) -> None:
    """Writes the SOCKS settings the client reads at every connection attempt."""
    def text(s: str) -> str:
        return s.replace("\\", "\\\\").replace('"', '\\"')
    lines = ["REGEDIT4", "", "[-%s]" % PROXY_KEY, "", "[%s]" % PROXY_KEY,
             '"ProxyEnable"=dword:%08x' % enable, '"SocksServer"="%s"' % text(host),
             '"SocksPort"=dword:%08x' % port, '"SocksVersion"=dword:%08x' % version]
    if user:
        lines.append('"UserName"="%s"' % text(user))
    if password:
        lines.append('"Password"="%s"' % text(password))
    fd, path = tempfile.mkstemp(suffix=".reg")
    with os.fdopen(fd, "w", encoding="latin-1", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    try:
        _run(["regedit", "/S", "Z:" + path.replace("/", "\\")])
    finally:
        os.unlink(path)


def clear_proxy() -> None:
    _run(["reg", "delete", PROXY_KEY, "/f"])
