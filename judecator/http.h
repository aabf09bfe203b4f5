// The judge's HTTP side, on libmicrohttpd: its polling thread on epoll and a small pool of
// threads, idle connections closed after a timeout, a cap on connections and on those of one
// address, a deadline for a request's headers, and request bodies bounded (413 above the bound). A
// request reaches the handler whole, its form fields decoded (URL-encoded or multipart), and the
// handler's response goes back as it is.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct MHD_Connection;
struct MHD_Daemon;

namespace judecator {

struct Request {
    std::string method, path, address;
    std::map<std::string, std::string> query, cookies, form;
    std::map<std::string, std::string> files;     // multipart file fields: their bytes
    std::map<std::string, std::string> filenames; // and the names they were sent with
    bool malformed = false;                       // a body that could not be decoded
};

// A form field or a query parameter of the request, "" when it has none.
std::string form_value(const Request& r, const std::string& name);
std::string query_value(const Request& r, const std::string& name);

struct Response {
    int status = 200;
    std::string type = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpSettings {
    std::string address = "127.0.0.1";
    int port = 8080; // 0: any free port
    unsigned threads = 4;
    unsigned timeout_seconds = 30;
    unsigned connections = 1000;
    // At most this many connections at once from one address, so that one machine cannot hold
    // the others' share; a request's headers must arrive whole within header_seconds of its
    // connection (within timeout_seconds of the previous answer, for the next request on it): a
    // deadline, which no byte sent slowly restarts.
    unsigned per_address = 32;
    unsigned header_seconds = 5;
    // The most a request body may hold, and the response sent when it holds more.
    std::function<size_t(const std::string& path)> body_limit;
    std::function<Response()> too_large;
};

using Handler = std::function<Response(const Request&)>;

// One server: its daemon, what it was started with, and the connections still waiting for a
// request's headers, by when they must have them. A sweeper thread shuts down the socket of one
// past its deadline; libmicrohttpd then closes it. `waiting_lock` is held from the lookup to the
// shutdown, and by the notice of a connection's end, which comes before its socket is closed:
// the descriptor shut down is always the connection's own. libmicrohttpd's callbacks reach the
// server through their closure pointer.
struct HttpServer {
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        int socket = -1;
        Clock::time_point deadline = Clock::time_point::max();
    };
    MHD_Daemon* daemon = nullptr;
    HttpSettings settings;
    Handler handler;
    std::mutex waiting_lock;
    std::map<MHD_Connection*, Waiting> waiting;
    std::condition_variable sweeper_wakes;
    bool sweeper_stops = false;
    std::thread sweeper;
};

// Starts serving; "" on success, else why it could not. `port` gets the port it listens on.
std::string start_http(HttpServer& server, const HttpSettings& settings, Handler handler,
                       int& port);

// Stops serving, waiting for the requests in flight.
void stop_http(HttpServer& server);

} // namespace judecator
