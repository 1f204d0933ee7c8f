// Whether a procfs route table (net/route or net/ipv6_route) holds a default
// route that is up and not a reject route.
#pragma once

// False for a missing, unreadable or malformed table. Reads through a fixed
// buffer and allocates nothing.
bool HasIpv4DefaultRoute(const char* tablePath);
bool HasIpv6DefaultRoute(const char* tablePath);
