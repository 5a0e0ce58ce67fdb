# test_scores_nginx.sh -- the score server behind Debian's nginx on loopback, with the documented site
# (docs/nginx/vexmoor-scores.conf) less its TLS lines, on the database SCORES_BACKEND names. Clients come
# from different loopback addresses (127.0.0.2, 127.0.1.3, 127.0.2.4): the server stores and limits each
# by the address nginx saw, whatever X-Forwarded-For the client sends; the server's own limits (a minute's
# submissions, the recording's size) answer through nginx and its log names the client, and nginx's (its own submissions a minute, the
# body's size) stop what goes past them before it reaches the server.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
work="$E2E_WORK"
[ -x /usr/sbin/nginx ] || fail "nginx is not installed (the nginx package)"

free_port() { /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

start_scores --rate 2 --trusted-proxy 127.0.0.1
scores_port=${SCORES_URL##*:}

# The documented site, on a loopback port and without TLS, in a folder of its own.
front=$work/nginx
mkdir -p "$front"
# Run as root, nginx's workers are "nobody": they keep request bodies in $front/body, so they must pass
# through the work folder.
chmod o+x "$work"
port=$(free_port)
grep -v '# TLS$' "$E2E_REPO/docs/nginx/vexmoor-scores.conf" |
    sed -e "s|listen 443 ssl http2;|listen 127.0.0.1:$port;|" -e "s|server 127.0.0.1:8080;|server 127.0.0.1:$scores_port;|" \
        >"$front/site.conf"
grep -q "listen 127.0.0.1:$port;" "$front/site.conf" && grep -q "server 127.0.0.1:$scores_port;" "$front/site.conf" ||
    fail "the documented site no longer has the lines this test changes"
cat >"$front/nginx.conf" <<CONF
worker_processes 1;
pid $front/nginx.pid;
error_log $front/error.log info;
events { worker_connections 64; }
http {
    access_log $front/access.log;
    client_body_temp_path $front/body;
    proxy_temp_path $front/proxy;
    fastcgi_temp_path $front/fastcgi;
    uwsgi_temp_path $front/uwsgi;
    scgi_temp_path $front/scgi;
    include $front/site.conf;
}
CONF
/usr/sbin/nginx -t -p "$front" -c "$front/nginx.conf" >"$front/check.out" 2>&1 || fail "nginx -t: $(cat "$front/check.out")"
/usr/sbin/nginx -p "$front" -c "$front/nginx.conf" -g 'daemon off;' >"$front/nginx.out" 2>&1 &
NGINX_PID=$!
at_exit 'kill -QUIT $NGINX_PID 2>/dev/null; wait $NGINX_PID 2>/dev/null'
FRONT="http://127.0.0.1:$port"
_front_answers() { curl -sS -o /dev/null --max-time 5 "$FRONT/logo.png"; }
wait_until 60 "nginx to listen" _front_answers

# via FROM ARGS...: a submission through nginx from the loopback address FROM; SUBMIT_STATUS, SUBMIT_BODY.
via() {
    local from=$1
    shift
    SUBMIT_URL=$FRONT SUBMIT_FROM=$from submit "$@"
}
submit() {
    local name=$1 file=$2
    shift 2
    SUBMIT_BODY="$work/answer.json"
    SUBMIT_STATUS=$(curl -sS -o "$SUBMIT_BODY" -w '%{http_code}' --max-time 180 --interface "$SUBMIT_FROM" \
        --form-string "name=$name" -F "replay=@$file" "$@" "$SUBMIT_URL/api/v1/scores")
}

status=$(curl -sS -o "$work/page.html" -w '%{http_code}' --max-time 60 --interface 127.0.0.2 "$FRONT/")
[ "$status" = 200 ] && grep -q "Hall of fame" "$work/page.html" || fail "the page through nginx: status $status"

# The server sees each client's own address, not nginx's and not what the client claims.
via 127.0.0.2 "Front Pilot" "$golden/640x480.vxr" -H "X-Forwarded-For: 203.0.113.9"
[ "$SUBMIT_STATUS" = 201 ] || fail "a submission through nginx: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
id=$(json "$SUBMIT_BODY" .id)
"$SCORES_SERVER" remove "$id" --reason "the address check" --db "$SCORES_DB" 2>"$work/remove.err" ||
    fail "remove: $(cat "$work/remove.err")"
grep -q "from 127.0.0.2)" "$work/remove.err" || fail "the stored address is not the client's: $(cat "$work/remove.err")"
grep -q " 127.0.0.2 POST /api/v1/scores 201 " "$E2E_WORK/scores.out" ||
    fail "the server's log line does not name the client: $(grep POST "$E2E_WORK/scores.out")"

# The server's limit a minute holds per client: the second is refused on its third, the third client not.
via 127.0.0.2 "Again" "$golden/640x480.vxr"
[ "$SUBMIT_STATUS" = 201 ] || fail "the client's second submission: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
for spoof in "" "-H X-Forwarded-For:198.51.100.1"; do
    via 127.0.0.2 "Again" "$golden/640x480.vxr" $spoof
    [ "$SUBMIT_STATUS" = 429 ] && grep -q "at most 2 a minute" "$SUBMIT_BODY" ||
        fail "the server's limit through nginx (${spoof:-no header}): $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
done
via 127.0.1.3 "Other" "$golden/640x480.vxr"
[ "$SUBMIT_STATUS" = 409 ] || fail "another client is held to the first one's limit: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"

# The server's size limit answers through nginx; a body past nginx's own never reaches the server.
head -c 1050000 /dev/zero >"$work/large.vxr"
head -c 2000000 /dev/zero >"$work/huge.vxr"
via 127.0.2.4 "Hoarder" "$work/large.vxr"
[ "$SUBMIT_STATUS" = 413 ] && grep -q "too large" "$SUBMIT_BODY" ||
    fail "the server's 413 through nginx: $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
served=$(grep -c " POST /api/v1/scores " "$E2E_WORK/scores.out")
via 127.0.2.4 "Hoarder" "$work/huge.vxr"
[ "$SUBMIT_STATUS" = 413 ] || fail "nginx's body limit: $SUBMIT_STATUS"
[ "$(grep -c " POST /api/v1/scores " "$E2E_WORK/scores.out")" = "$served" ] || fail "nginx passed on a body past its limit"

# nginx's own count of submissions: a burst of 5 after the first, then 429 from nginx itself.
for attempt in 1 2 3 4 5 6 7; do
    via 127.0.3.5 "Burst" "$golden/640x480-cheat.vxr"
    echo "$SUBMIT_STATUS" >>"$work/burst"
done
[ "$(tail -n 1 "$work/burst")" = 429 ] && ! jq -e . "$SUBMIT_BODY" >/dev/null 2>&1 ||
    fail "nginx's limit on submissions: $(tr '\n' ' ' <"$work/burst")"
grep -q "limiting requests" "$front/error.log" || fail "nginx did not note its limit"

kill -QUIT $NGINX_PID
wait_until 30 "nginx to stop" eval '! kill -0 $NGINX_PID 2>/dev/null'
stop_scores
pass
