"""Lists a compound file with the independent reader olefile and extracts its
streams into a folder, failing on any structure olefile finds incorrect.

usage: olefile_extract.py FILE OUTDIR
prints one line per element: "storage PATH" or "stream PATH SIZE".
"""
import os
import sys

import olefile

source, out = sys.argv[1], sys.argv[2]
ole = olefile.OleFileIO(source, raise_defects=olefile.DEFECT_INCORRECT)
for entry in sorted(ole.listdir(streams=True, storages=True)):
    name = "/".join(entry)
    if ole.get_type(entry) == olefile.STGTY_STREAM:
        data = ole.openstream(entry).read()
        path = os.path.join(out, *entry)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("stream", name, len(data))
    else:
        print("storage", name)
ole.close()
