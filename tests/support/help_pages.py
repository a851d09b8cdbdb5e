"""The help as a package carries it, read as its user reads it: the pages of ayuda/ and of vindra.chm (the same pages,
the CHM read back with extract_chmLib of libchm-bin) in the words of the OS the package is for. A Windows user must
meet no Linux path or command (the pages once shipped "/home/ana/ip_macs.txt" and a page on `sudo setcap`), a
Linux user no Windows folder.

    check(test, "linux" | "windows", PROGRAM_FOLDER)
"""

import html
import os
import re
import subprocess
import tempfile

# What only one OS's help may say: its folders, its commands, its programs.
LINUX_ONLY = ("/home/", "~/", "/usr/", "$XDG", "sudo", "setcap", "sysctl", "xdg-", "apt-get", "libexec",
              "ping_group_range", "CAP_NET_RAW")
WINDOWS_ONLY = ("%LOCALAPPDATA%", "C:\\", "vindra.exe", "Bloc de notas", "hh.exe", "Visor de eventos",
                "registro de Windows")
# What each OS's help must tell: where the memory lives and how to forget it, where the report goes, the rights.
# Also the scans without a window as each OS schedules them, and where the known-devices window keeps its settings.
MUST_SAY = {
    "linux": ("~/.local/share/vindra/equipos.sqlite", "rm ~/.local/share/vindra/equipos.sqlite*",
              "/home/ana/ip_macs.txt", "Permisos en Linux", "sudo setcap cap_net_raw+ep",
              "systemctl --user enable --now vindra-recorrido.timer", "~/.local/share/vindra/vindra.ini"),
    "windows": ("%LOCALAPPDATA%\\Vindra\\equipos.sqlite", "C:\\Users\\Ana\\ip_macs.txt", "Permisos en Windows",
                "vindra-portable.zip", "datos", "vindra.com", "schtasks /Create", "%LOCALAPPDATA%\\Vindra\\vindra.ini"),
}
# Both say this, each in its own words: the modes, the hovers, bold rows, look-alikes, F1, the sweep's names from the
# neighbourhood, the command line's options, own names and the known-devices window.
EVERY_OS_SAYS = ("Recorre 192.168.1.1", "Router/AP", "negrita", "Se confunde con", "Visto por primera vez",
                 "Origen del nombre", "F1", "WS-Discovery", "DNS-SD", "Origen del nombre: WS-Discovery",
                 "vindra --recorrer", "--vecindario", "--salida", "--al-cambiar", "Nombre propio", "Equipos conocidos",
                 "Exportar")


def page_texts(folder):
    """Every HTML page of a folder as its reader sees its text: entities read, tags kept (a path in <tt> stays)."""
    texts = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".html"):
            with open(os.path.join(folder, name), encoding="latin-1") as page:
                texts[name] = page.read()
    return texts


def chm_texts(chm):
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["extract_chmLib", chm, out], check=True, capture_output=True)
        return page_texts(out)


def check(test, system, program_folder):
    other = LINUX_ONLY if system == "windows" else WINDOWS_ONLY
    pages = page_texts(os.path.join(program_folder, "ayuda"))
    test.assertIn("permisos.html", pages)
    sources = {"ayuda": pages}
    chm = os.path.join(program_folder, "vindra.chm")
    if os.path.exists(chm):
        sources["vindra.chm"] = chm_texts(chm)
        test.assertEqual(sources["vindra.chm"], pages, "vindra.chm holds other pages than ayuda/")
    for where, texts in sources.items():
        everything = ""
        for name, text in texts.items():
            read = html.unescape(text)
            everything += read
            with test.subTest(f"{system}: {where}/{name}"):
                test.assertIsNone(re.search(r"<!-- /?(linux|windows) -->", text), "a marker was left in the page")
                for word in other:
                    test.assertFalse(word in read, f"{where}/{name} says {word!r}, of the other OS")
        for said in MUST_SAY[system] + EVERY_OS_SAYS:
            test.assertTrue(said in everything, f"{system}'s help ({where}) never says {said!r}")
