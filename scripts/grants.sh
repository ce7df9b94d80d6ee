#!/usr/bin/env bash
# Prints a script that grants EXECUTE on every function of tarvo, of either form, to one user,
# role or stored object, or with --revoke revokes it, for isql-fb -i. The grantee is an
# identifier (TARVO_USERS, or "Report Users" quoted), or one after its kind: USER, ROLE,
# PROCEDURE, FUNCTION, TRIGGER or PACKAGE ('PROCEDURE people_p'). A bare name is a role's if the
# database has that role when the script runs, else a user's: create a role before granting to it.
#   grants.sh [--revoke] GRANTEE [--sql-dir DIR] > grants.sql
set -euo pipefail
exec python3 "$(dirname "$0")/tarvo_decl.py" grants "$@"
