#!/usr/bin/env python3
"""Writes the zip reader fuzzer's seed corpus (tests/fuzz/zip_seeds) with Python's zipfile: map
pairs deflated and stored, in folders, streamed with data descriptors, zip64, with a comment, after
bytes of a self-extractor, with UTF-8 and CP437 names; and two with Info-ZIP's zip (needs `zip`),
one written to a pipe, so streamed. The map library's tests import them too. Run it again after
changing a seed."""
import io
import os
import subprocess
import tempfile
import zipfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zip_seeds")
INI = b"[Basic]\r\nName=Twin Rivers\r\nPlayers=4\r\n"
BIN = bytes((i * 7 + 3) & 0xFF for i in range(600)) + b"\0" * 200


def archive(members, comment=b"", zip64=False, streamed=False, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()

    class Unseekable(io.RawIOBase):
        def writable(self):
            return True

        def write(self, b):
            return out.write(b)

    target = Unseekable() if streamed else out
    with zipfile.ZipFile(target, "w", compression=method) as zf:
        for name, data in members:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = method
            with zf.open(info, "w", force_zip64=zip64) as member:
                member.write(data)
        zf.comment = comment
    return out.getvalue()


def cp437(data):
    """A pair named in CP437 (no UTF-8 flag): zipfile writes only ASCII or UTF-8 names, so the
    name is written in ASCII and its one byte changed afterwards."""
    return data.replace(b"cafX", b"caf\x82")


PAIR = [("canyon.ini", INI), ("canyon.bin", BIN)]
SEEDS = {
    "pair_deflated.zip": archive(PAIR),
    "pair_stored.zip": archive(PAIR, method=zipfile.ZIP_STORED),
    "folders_readme.zip": archive([("Pack/", b""), ("Pack/CANYON.INI", INI), ("Pack/CANYON.BIN", BIN),
                                   ("Pack/readme.txt", b"read me\r\n")]),
    "streamed.zip": archive(PAIR, streamed=True),
    "zip64.zip": archive(PAIR, zip64=True),
    "comment.zip": archive(PAIR, comment=b"downloaded from somewhere"),
    "self_extractor.zip": b"MZ" + b"\x90" * 254 + archive(PAIR),
    "names.zip": archive([("maps\\r\u00e9sum\u00e9.ini", INI), ("maps\\r\u00e9sum\u00e9.bin", BIN)]),
    "cp437.zip": cp437(archive([("cafX.ini", INI), ("cafX.bin", BIN)])),
    "empty.zip": archive([]),
}


def info_zip(streamed):
    """A folder with a pair and a readme, zipped by Info-ZIP's zip as a file or to a pipe."""
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "Pack"))
        for name, data in [("Pack/Mesa.ini", INI), ("Pack/Mesa.bin", BIN), ("Pack/readme.txt", b"r\n")]:
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
            os.utime(os.path.join(work, name), (1577934246, 1577934246))
        os.utime(os.path.join(work, "Pack"), (1577934246, 1577934246))
        command = ["zip", "-q", "-X", "-r", "-" if streamed else "out.zip", "Pack"]
        output = subprocess.run(command, cwd=work, check=True, stdout=subprocess.PIPE).stdout
        if streamed:
            return output
        with open(os.path.join(work, "out.zip"), "rb") as f:
            return f.read()


def main():
    os.makedirs(HERE, exist_ok=True)
    SEEDS["infozip.zip"] = info_zip(False)
    SEEDS["infozip_streamed.zip"] = info_zip(True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
