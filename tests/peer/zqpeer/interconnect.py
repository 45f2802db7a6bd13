"""The interconnect proxy's files in the lobby's shared folder: the language
ini's TelnProxy section and "TelnProxy.dat" with its scrambled names."""

import os
from typing import Dict, Iterable, Optional

# The byte the client combines every "TelnProxy.dat" name with.
NAME_KEY = 0x37


def scramble(name: str, on: bool = True) -> str:
    if not on:
        return name
    return "".join("%02X" % (b ^ NAME_KEY) for b in name.encode("latin-1"))


def write_langrsc(folder: str, port: int, user: str = "", password: str = "",
                  lines: Iterable[str] = (), port80_ip: str = "",
                  p80: Optional[Dict[int, int]] = None) -> None:
    """langrsc.ini: the proxy's port and login, numbered lines "address;port;...",
    the port-80 proxy address and the P80Port relay ports."""
    text = "[TelnProxy]\r\nPort=%d\r\n" % port
    if user:
        text += "TelnUser=%s\r\n" % user
    if password:
        text += "TelnPwd=%s\r\n" % password
    if port80_ip:
        text += "80PortIP=%s\r\n" % port80_ip
    for n, line in enumerate(lines, 1):
        text += "%d=%s\r\n" % (n, line)
    if p80:
        text += "[P80Port]\r\n" + "".join("%d=%d\r\n" % kv for kv in p80.items())
    with open(os.path.join(folder, "langrsc.ini"), "w", encoding="latin-1", newline="") as f:
        f.write(text)


def write_dat(folder: str, log: bool = True, servers: Iterable = (), use_teln_net=None,
              scrambled: bool = True) -> None:
    """TelnProxy.dat: the log switch, the servers (host, port) the proxy serves."""
    text = "[Debug]\r\nlog=%d\r\n" % (1 if log else 0)
    if not scrambled:
        text += "Encrypt=0\r\n"
    if use_teln_net is not None:
        text += "[%s]\r\n%s=%d\r\n" % (scramble("Setting", scrambled),
                                       scramble("UseTelnNet", scrambled), use_teln_net)
    for host, port in servers:
        text += "[%s]\r\n%s=1\r\n" % (scramble(str(port), scrambled), scramble(host, scrambled))
    with open(os.path.join(folder, "TelnProxy.dat"), "w", encoding="latin-1", newline="") as f:
        f.write(text)


def read_log(folder: str):
    """The lines of TelnProxy.log (code page 936)."""
    try:
        with open(os.path.join(folder, "TelnProxy.log"), "rb") as f:
            raw = f.read()
    except OSError:
        return []
    return raw.decode("gbk").replace("\r\n", "\n").splitlines()
