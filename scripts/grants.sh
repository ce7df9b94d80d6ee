#!/usr/bin/env bash
# Prints a script that grants EXECUTE on every function of tarvo, of either form, to one user or
# role, for isql-fb -i. The name must be an identifier (TARVO_USERS, or "Report Users" quoted).
#   grants.sh USER_OR_ROLE [--sql-dir DIR] > grants.sql
set -euo pipefail
exec python3 "$(dirname "$0")/tarvo_decl.py" grants "$@"
