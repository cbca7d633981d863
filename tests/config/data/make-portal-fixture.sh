#!/usr/bin/env bash
# Makes portal-fixture.cfg, a portal login file written without the program: the
# checksum by python's zlib, the key by the openssl command's Whirlpool, the cipher
# by the openssl command's AES-256-CBC. Passphrase: the program's default.
# Login: user "Anna Müller", password "Pässwort😀1" (the emoji is two UTF-16 units).
set -euo pipefail
cd "$(dirname "$0")"
passphrase='kT7#vQ2m!Lx9pR4&wZ8'
iv=5a0c93e1f27b4d86a1c3e5f7092b4d6f
key=$(printf '%s' "$passphrase" | iconv -f UTF-8 -t UTF-16LE |
      openssl dgst -provider legacy -provider default -whirlpool -binary | head -c 32 | xxd -p -c 64)
python3 - > plain.bin <<'PY'
import struct, sys, zlib
body = struct.pack('<H', 1)
for text in ('Anna Müller', 'Pässwort\U0001F6001'):
    body += text.encode('utf-16-le') + b'\0\0'
body += b'\0' * ((-(20 + len(body))) % 16)
crc = zlib.crc32(body) ^ 0xFFFFFFFF   # JAMCRC: no final inversion
sys.stdout.buffer.write(struct.pack('<I', crc) + body)
PY
{ printf '%s' "$iv" | xxd -r -p; openssl enc -aes-256-cbc -nopad -K "$key" -iv "$iv" -in plain.bin; } > portal-fixture.cfg
rm plain.bin
