/*
 * Turns the address a server listens on into the URLs that reach it. A specific address gives
 * exactly one URL; a wildcard address gives one for each distinct IPv4 address of the interfaces
 * that are up, or the loopback URL when there is none.
 */
#include "adrese.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace judecator {

namespace {

std::string url(const std::string& host, int port) {
    return "http://" + host + (port == 80 ? "" : ":" + std::to_string(port));
}

} // namespace

std::vector<std::string> student_urls(const std::string& address, int port) {
    std::vector<std::string> urls;
    if (address != "0.0.0.0" && address != "::") {
        urls.push_back(
            url(address.find(':') != std::string::npos ? "[" + address + "]" : address, port));
        return urls;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* a = list; a; a = a->ifa_next) {
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET ||
                (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP))
                continue;
            char text[INET_ADDRSTRLEN];
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) &&
                std::find(urls.begin(), urls.end(), url(text, port)) == urls.end())
                urls.push_back(url(text, port));
        }
        freeifaddrs(list);
    }
    // A machine on no network: the judge is seen from this machine alone.
    if (urls.empty())
        urls.push_back(url("127.0.0.1", port));
    return urls;
}

} // namespace judecator
