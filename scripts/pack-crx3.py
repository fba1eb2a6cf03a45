#!/usr/bin/env python3
"""Packs a ZIP of the extension into a CRX3 file signed with the extension's private key, the form
Chromium installs from /usr/share/chromium/extensions/<id>.json. The signing is done by openssl;
the key never leaves the build machine.

    pack-crx3.py --key KEY.pem --zip varnelo.zip --out varnelo.crx [--expect-id ID]

The extension id follows from the key's public half; --expect-id makes a wrong key an error."""

import argparse
import hashlib
import struct
import subprocess
import sys


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def field(number, payload):
    """A length-delimited protobuf field."""
    return varint(number << 3 | 2) + varint(len(payload)) + payload


def extension_id(public_key):
    return "".join(chr(ord("a") + int(c, 16)) for c in hashlib.sha256(public_key).hexdigest()[:32])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--key", required=True)
    parser.add_argument("--zip", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--expect-id")
    args = parser.parse_args()

    public_key = subprocess.run(["openssl", "pkey", "-in", args.key, "-pubout", "-outform", "DER"],
                                check=True, capture_output=True).stdout
    crx_id = extension_id(public_key)
    if args.expect_id and crx_id != args.expect_id:
        print(f"pack-crx3: the key gives the extension id {crx_id}, not {args.expect_id}", file=sys.stderr)
        return 1
    with open(args.zip, "rb") as f:
        archive = f.read()

    # SignedData { crx_id: the first 16 bytes of the public key's SHA-256 }
    signed_header = field(1, hashlib.sha256(public_key).digest()[:16])
    signed = b"CRX3 SignedData\x00" + struct.pack("<I", len(signed_header)) + signed_header + archive
    signature = subprocess.run(["openssl", "dgst", "-sha256", "-sign", args.key], input=signed, check=True,
                               capture_output=True).stdout
    # CrxFileHeader { sha256_with_rsa (2): AsymmetricKeyProof { public_key (1), signature (2) },
    #                 signed_header_data (10000) }
    header = field(2, field(1, public_key) + field(2, signature)) + field(10000, signed_header)
    with open(args.out, "wb") as f:
        f.write(b"Cr24" + struct.pack("<II", 3, len(header)) + header + archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
