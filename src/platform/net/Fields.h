#pragma once
// NET_FIELDS lists a record's fields once, in wire order; the message codec
// visits them to encode and to decode. A record that embeds another lists it
// as one field (through an accessor that returns the embedded part).

#define NET_FIELDS(...)                  \
    template <class V>                   \
    void Visit(V& v) {                   \
        v(__VA_ARGS__);                  \
    }                                    \
    template <class V>                   \
    void Visit(V& v) const {             \
        v(__VA_ARGS__);                  \
    }
