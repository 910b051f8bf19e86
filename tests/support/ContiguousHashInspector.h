// Reads the internals of a contiguous_hash and checks every invariant of its layout.
#pragma once

#include <set>
#include <sstream>
#include <string>

#include "Util/contiguous_hash.h"

// Checks a hash table that keeps entries in numbered slots, with buckets and a free list threaded
// through the same link records. verify goes from the counters to the slots, then the bucket
// chains, then the free list, and each stage relies on the numbers confirmed before it. The small
// static functions open single private members and steps to the tests.
template <class Config>
struct contiguous_hash_inspector<contiguous_hash<Config>> {
    using map_t = contiguous_hash<Config>;

    static std::uint32_t used(const map_t& map) { return map.used_; }
    static std::uint32_t free_count(const map_t& map) { return map.free_count_; }
    static std::int32_t free_head(const map_t& map) { return map.free_head_; }
    static std::uint32_t get_prime(std::uint32_t request) { return map_t::get_prime_(request); }
    static void realloc(map_t& map, std::uint32_t request) { map.realloc_(request); }

    // Empty when every invariant holds, else a description of the first one broken.
    static std::string verify(const map_t& map) {
        std::ostringstream problem;
        if (map.used_ > map.capacity_) {
            problem << "used " << map.used_ << " above capacity " << map.capacity_;
            return problem.str();
        }
        // used counts the slots ever taken since the low end, freed ones included: 5 used with 2
        // free makes a size of 3.
        if (map.size() != map.used_ - map.free_count_) {
            return "size is not used - free_count";
        }
        std::uint32_t live = 0;
        for (std::uint32_t slot = 0; slot < map.capacity_; ++slot) {
            const auto& link = map.links_[slot];
            if (link.hash == map_t::kNoEntry) {
                continue;
            }
            if (slot >= map.used_) {
                problem << "slot " << slot << " at or above used holds an entry";
                return problem.str();
            }
            // A stored hash must have its top bit clear and match the hash computed afresh from
            // the key.
            if ((link.hash & 0x80000000u) != 0 ||
                link.hash != map_t::hash_of_(map.values_[slot].first)) {
                problem << "slot " << slot << " stores a wrong hash";
                return problem.str();
            }
            ++live;
        }
        if (live != map.size()) {
            problem << live << " live slots for size " << map.size();
            return problem.str();
        }
        std::uint32_t chained = 0;
        for (std::uint32_t bucket = 0; bucket < map.bucket_count_; ++bucket) {
            std::int32_t previous = -1;
            for (std::int32_t slot = map.buckets_[bucket]; slot != -1;
                 slot = map.links_[slot].next) {
                // The cast turns a negative slot into a huge number, so one comparison catches
                // both ends. Counting across all chains stops a loop, as more links than live
                // entries cannot be right.
                if (static_cast<std::uint32_t>(slot) >= map.used_ || ++chained > live) {
                    return "a chain leaves the used slots or loops";
                }
                const auto& link = map.links_[slot];
                if (link.hash == map_t::kNoEntry || link.hash % map.bucket_count_ != bucket) {
                    problem << "slot " << slot << " is chained in the wrong bucket";
                    return problem.str();
                }
                // The first slot of a chain must have -1 as its prev.
                if (link.prev != previous) {
                    problem << "slot " << slot << " has a wrong prev link";
                    return problem.str();
                }
                previous = slot;
            }
        }
        // A slot fits only the bucket of its hash and a repeat would loop, so equal totals mean
        // that each live slot is chained exactly once.
        if (chained != live) {
            return "not every live slot is chained";
        }
        std::set<std::int32_t> freed;
        for (std::int32_t slot = map.free_head_; slot != -1; slot = map.links_[slot].next) {
            // Free slots reuse next as their list link; a failed insert means that the list has
            // come back to a slot already seen.
            if (static_cast<std::uint32_t>(slot) >= map.used_ || !freed.insert(slot).second ||
                map.links_[slot].hash != map_t::kNoEntry) {
                return "the free list holds a bad slot or loops";
            }
        }
        // Together with the size check, this shows that each slot below used is either live or on
        // the free list.
        if (freed.size() != map.free_count_) {
            return "free list length differs from free_count";
        }
        return std::string();
    }
};

template <class Map>
std::string verify_hash(const Map& map) {
    return contiguous_hash_inspector<Map>::verify(map);
}
