/*
 * Runs an HTTP server on libmicrohttpd that gathers each request whole, gives it to one handler
 * and sends back the answer. For one request the library calls answer() repeatedly: begin() makes
 * a Pending, receive() feeds it the body, finish() calls the handler, and completed() frees it.
 * Meanwhile a table of connections, guarded by waiting_lock, holds the time by which the next
 * headers must arrive, and a thread in sweep() shuts down the late ones. The callbacks hold a
 * pointer to the HttpServer, so it must stay at its address until stop_http() returns.
 */
#include "http.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace judecator {

namespace {

// The most fields a form may have: a form of the judge has a handful.
const size_t MAX_FIELDS = 64;

using Clock = HttpServer::Clock;

// Looks the connection up instead of indexing the map, which would add an entry without a socket
// for one already erased.
void wait_for_headers(HttpServer& server, MHD_Connection* connection, unsigned seconds) {
    const std::lock_guard<std::mutex> hold(server.waiting_lock);
    const auto found = server.waiting.find(connection);
    if (found != server.waiting.end())
        found->second.deadline = Clock::now() + std::chrono::seconds(seconds);
}

// The farthest time as deadline keeps sweep() away while the body arrives and the answer is made;
// completed() sets a real one again.
void headers_arrived(HttpServer& server, MHD_Connection* connection) {
    const std::lock_guard<std::mutex> hold(server.waiting_lock);
    const auto found = server.waiting.find(connection);
    if (found != server.waiting.end())
        found->second.deadline = Clock::time_point::max();
}

// A closed connection must leave the table, as the system can reuse its descriptor's number and
// sweep() would then shut down another connection.
void on_connection(void* cls, MHD_Connection* connection, void**,
                   MHD_ConnectionNotificationCode code) {
    HttpServer& server = *static_cast<HttpServer*>(cls);
    const std::lock_guard<std::mutex> hold(server.waiting_lock);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        // An unknown descriptor is kept as -1, which sweep() skips.
        server.waiting[connection] = {info ? static_cast<int>(info->connect_fd) : -1,
                                      Clock::now() +
                                          std::chrono::seconds(server.settings.header_seconds)};
    } else {
        server.waiting.erase(connection);
    }
}

void sweep(HttpServer& server) {
    std::unique_lock<std::mutex> hold(server.waiting_lock);
    while (!server.sweeper_stops) {
        // Waiting releases the lock, so connections can come and go between rounds.
        server.sweeper_wakes.wait_for(hold, std::chrono::milliseconds(250));
        const Clock::time_point now = Clock::now();
        for (auto& [connection, w] : server.waiting)
            if (w.deadline <= now && w.socket >= 0) {
                // The descriptor belongs to the library, so it is shut down but not closed here;
                // the library notices and closes it. The new deadline keeps later rounds from
                // doing this again.
                shutdown(w.socket, SHUT_RDWR);
                w.deadline = Clock::time_point::max();
            }
    }
}

// What a request gathers while its body arrives.
struct Pending {
    Request request;
    MHD_PostProcessor* post = nullptr;
    size_t received = 0;
    size_t fields = 0;
    bool answered = false;
    bool too_large = false; // past the bound, while its body still arrives
    // Covers requests that end before finish() has destroyed the decoder and cleared the pointer.
    ~Pending() {
        if (post)
            MHD_destroy_post_processor(post);
    }
};

// Serves both the query and the cookies. A repeated name keeps its last value; once 64 names are
// held, the rest is ignored without an error.
MHD_Result collect(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto* into = static_cast<std::map<std::string, std::string>*>(cls);
    if (key && into->size() < MAX_FIELDS)
        (*into)[key] = value ? value : "";
    return MHD_YES;
}

// The decoder can hand over a long value in several pieces, so each is appended to what the name
// already holds. Two fields of one name are joined the same way: a=1&a=2 gives 12.
MHD_Result field(void* cls, MHD_ValueKind, const char* key, const char* filename, const char*,
                 const char*, const char* data, uint64_t, size_t size) {
    auto* p = static_cast<Pending*>(cls);
    if (!key)
        return MHD_YES;
    Request& r = p->request;
    const bool is_file = filename != nullptr;
    auto& into = is_file ? r.files : r.form;
    if (!into.count(key)) {
        // Pieces of a known field are not counted. The 65th field marks the request malformed, and
        // receive() then stops feeding the decoder.
        if (++p->fields > MAX_FIELDS) {
            r.malformed = true;
            return MHD_NO;
        }
        into[key];
    }
    if (is_file)
        r.filenames[key] = filename;
    if (size > 0)
        into[key].append(data, size);
    return MHD_YES;
}

// The body must be copied, as the Response can be gone before the library has sent it. Queuing
// takes a reference of its own, so destroying the response here only gives up this function's.
MHD_Result send(MHD_Connection* connection, const Response& out) {
    MHD_Response* response = MHD_create_response_from_buffer(
        out.body.size(), const_cast<char*>(out.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    MHD_add_response_header(response, "Content-Type", out.type.c_str());
    for (const auto& [name, value] : out.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(out.status), response);
    MHD_destroy_response(response);
    return queued;
}

std::string client_address(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    char text[INET6_ADDRSTRLEN] = "";
    if (!info || !info->client_addr)
        return "";
    const sockaddr* a = info->client_addr;
    if (a->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text,
                  sizeof text);
    return text;
}

// A request's first call: its headers are whole. Answered at once when its body is announced
// larger than the bound.
MHD_Result begin(HttpServer& server, MHD_Connection* connection, const char* url,
                 const char* method, void** state) {
    headers_arrived(server, connection);
    // Owned by the request through *state, which the library hands back at each later call;
    // completed() deletes it.
    auto* p = new Pending;
    *state = p;
    Request& r = p->request;
    r.method = method;
    r.path = url;
    r.address = client_address(connection);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collect, &r.query);
    MHD_get_connection_values(connection, MHD_COOKIE_KIND, collect, &r.cookies);
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
    // A missing length, or one that reads as 0, passes here; receive() counts the bytes itself.
    if (length && std::strtoull(length, nullptr, 10) > server.settings.body_limit(r.path)) {
        p->answered = true;
        return send(connection, server.settings.too_large());
    }
    // Stays null for other methods and for a content type the library cannot decode; a body that
    // arrives then makes the request malformed.
    if (r.method == "POST")
        p->post = MHD_create_post_processor(connection, 16 * 1024, field, p);
    return MHD_YES;
}

// A piece of the request's body.
MHD_Result receive(HttpServer& server, Pending& p, const char* upload, size_t size) {
    if (p.answered)
        return MHD_YES;
    p.received += size;
    // libmicrohttpd takes a response only before or after the body: a body that grows past the
    // bound without saying its length (chunked) is read on, unprocessed, and answered at its
    // end; one that goes on far past the bound loses its connection.
    const size_t bound = server.settings.body_limit(p.request.path);
    // With a bound of 1000 bytes, a body is decoded up to 1000, only counted from 1001 to 4000,
    // and cut off at 4001.
    if (p.received > 4 * bound)
        return MHD_NO;
    if (p.received > bound || p.too_large) {
        p.too_large = true;
        return MHD_YES;
    }
    // A malformed request still gets MHD_YES, so the rest of its body is read and the handler can
    // answer it.
    if (!p.post || p.request.malformed || MHD_post_process(p.post, upload, size) != MHD_YES)
        p.request.malformed = true;
    return MHD_YES;
}

// The request is whole: the handler's answer.
MHD_Result finish(HttpServer& server, MHD_Connection* connection, Pending& p) {
    if (p.answered)
        return MHD_YES;
    p.answered = true;
    if (p.too_large)
        return send(connection, server.settings.too_large());
    // A body in which the decoder found no field (parts under another boundary than the one
    // announced, a part without its header) is as unreadable as a broken one.
    if (p.post && p.received > 0 && p.fields == 0)
        p.request.malformed = true;
    // A multipart body that stops before its last boundary shows only here.
    if (p.post && MHD_destroy_post_processor(p.post) != MHD_YES)
        p.request.malformed = true;
    // Cleared so that ~Pending does not destroy the decoder a second time.
    p.post = nullptr;
    // Runs on the library's threads with no lock held, so the handler must bear concurrent calls
    // when there are several threads.
    return send(connection, server.handler(p.request));
}

MHD_Result answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char*, const char* upload, size_t* upload_size, void** state) {
    HttpServer& server = *static_cast<HttpServer*>(cls);
    auto* p = static_cast<Pending*>(*state);
    if (!p)
        return begin(server, connection, url, method, state);
    if (*upload_size > 0) {
        // The size is saved first, because setting *upload_size to 0 is how the library learns
        // that the whole piece was taken.
        const size_t size = *upload_size;
        *upload_size = 0;
        return receive(server, *p, upload, size);
    }
    return finish(server, connection, *p);
}

// Also called for requests that were cut off, so *state may hold a Pending at whatever stage, or
// null, which delete accepts.
void completed(void* cls, MHD_Connection* connection, void** state, MHD_RequestTerminationCode) {
    HttpServer& server = *static_cast<HttpServer*>(cls);
    delete static_cast<Pending*>(*state);
    *state = nullptr;
    // the next request's, if one comes
    wait_for_headers(server, connection, server.settings.timeout_seconds);
}

} // namespace

// Returns an empty string on success and the error's text otherwise. Settings and handler are
// stored before the daemon starts, as its threads may use them at once.
std::string start_http(HttpServer& server, const HttpSettings& s, Handler h, int& port) {
    server.settings = s;
    server.handler = std::move(h);
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr* address = nullptr;
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL;
    if (inet_pton(AF_INET, s.address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(s.port));
        address = reinterpret_cast<const sockaddr*>(&v4);
    } else if (inet_pton(AF_INET6, s.address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(static_cast<uint16_t>(s.port));
        address = reinterpret_cast<const sockaddr*>(&v6);
        flags |= MHD_USE_IPv6;
    } else {
        return "adresa \"" + s.address + "\" nu este o adresa IP";
    }
    // Cleared so that the message below does not quote an older error.
    errno = 0;
    server.daemon = MHD_start_daemon(
        flags, static_cast<uint16_t>(s.port), nullptr, nullptr, answer, &server,
        MHD_OPTION_SOCK_ADDR, address, MHD_OPTION_THREAD_POOL_SIZE, s.threads,
        MHD_OPTION_CONNECTION_TIMEOUT, s.timeout_seconds, MHD_OPTION_CONNECTION_LIMIT,
        s.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, s.per_address,
        MHD_OPTION_NOTIFY_CONNECTION, on_connection, &server, MHD_OPTION_NOTIFY_COMPLETED,
        completed, &server, MHD_OPTION_END);
    if (!server.daemon)
        return "nu se poate asculta pe " + s.address + ":" + std::to_string(s.port) +
               (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    server.sweeper_stops = false;
    server.sweeper = std::thread(sweep, std::ref(server));
    const MHD_DaemonInfo* info = MHD_get_daemon_info(server.daemon, MHD_DAEMON_INFO_BIND_PORT);
    // Asks for the port really bound: with s.port 0 the system chooses one.
    port = info ? info->port : s.port;
    return "";
}

// The sweeper ends first, while the daemon's sockets still exist. The lock is released before
// join(), since sweep() needs it to see the flag. A second call finds nothing left to stop.
void stop_http(HttpServer& server) {
    if (server.sweeper.joinable()) {
        {
            const std::lock_guard<std::mutex> hold(server.waiting_lock);
            server.sweeper_stops = true;
        }
        server.sweeper_wakes.notify_all();
        server.sweeper.join();
    }
    if (server.daemon)
        MHD_stop_daemon(server.daemon);
    server.daemon = nullptr;
}

// A missing field and an empty one look the same to the caller.
std::string form_value(const Request& r, const std::string& name) {
    const auto found = r.form.find(name);
    return found == r.form.end() ? "" : found->second;
}

std::string query_value(const Request& r, const std::string& name) {
    const auto found = r.query.find(name);
    return found == r.query.end() ? "" : found->second;
}

} // namespace judecator
