#!/usr/bin/env bash
# Signs Windows programs in place with osslsigncode (Authenticode, SHA-256): sign.sh FILE...
# Run by scripts/windows-build.sh for the programs and the installer, and by makensis for the
# uninstaller (kestrune.nsi's SIGN). What it signs with comes from the environment:
#   KESTRUNE_SIGN_CERT           the code-signing certificate, PEM or DER (a PEM file may hold the
#                                chain after it)
#   KESTRUNE_SIGN_KEY            its private key, PEM or DER
#   KESTRUNE_SIGN_PASSWORD_FILE  a file holding the key's password, when it has one
#   KESTRUNE_SIGN_TIMESTAMP      an RFC 3161 time-stamp server's URL, so that the signatures stay
#                                valid after the certificate expires
set -euo pipefail
: "${KESTRUNE_SIGN_CERT:?the certificate to sign with}" "${KESTRUNE_SIGN_KEY:?its private key}"
options=(-certs "$KESTRUNE_SIGN_CERT" -key "$KESTRUNE_SIGN_KEY" -h sha256 -n Kestrune)
[ -z "${KESTRUNE_SIGN_PASSWORD_FILE:-}" ] || options+=(-readpass "$KESTRUNE_SIGN_PASSWORD_FILE")
[ -z "${KESTRUNE_SIGN_TIMESTAMP:-}" ] || options+=(-ts "$KESTRUNE_SIGN_TIMESTAMP")
for file in "$@"; do
  # osslsigncode writes a new file; the signed one then takes the place of the unsigned.
  rm -f "$file.signed"
  osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed" > /dev/null \
    || { rm -f "$file.signed"; echo "sign.sh: could not sign $file" >&2; exit 1; }
  mv "$file.signed" "$file"
done
