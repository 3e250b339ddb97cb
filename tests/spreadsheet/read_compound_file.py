#!/usr/bin/python3
"""Prints the size and SHA-1 of one stream of a Compound File, as xlrd's
container reader finds it: {"size": n, "sha1": "..."}."""
import hashlib
import json
import sys

import xlrd.compdoc

with open(sys.argv[1], "rb") as f:
    document = xlrd.compdoc.CompDoc(f.read(), logfile=sys.stderr)
stream = document.get_named_stream(sys.argv[2])
json.dump({"size": len(stream), "sha1": hashlib.sha1(stream).hexdigest()}, sys.stdout)
