// A connection factory for the data hub that makes a new FakeServerStub for every start and
// remembers the host each was made for. It keeps no stub alive: what the hub lets go of is
// gone, which tests see through stubs(). Main thread only, like the hub's start.
//
//   FakeConnections connections;
//   hub.setConnectionFactory(connections.factory());
//   hub.start();
//   connections.latest()->requestTypes();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Data/DataManager.h"
#include "support/FakeServerStub.h"

class FakeConnections {
public:
    DataManager::ConnectionFactory factory() {
        return [this](const std::string& host) -> std::shared_ptr<IServerStub> {
            auto stub = std::make_shared<FakeServerStub>();
            stub->setStartResult(startResult);
            stubs.push_back(stub);
            hosts.push_back(host);
            return stub;
        };
    }

    // The stub made last, while somebody holds it.
    std::shared_ptr<FakeServerStub> latest() const {
        return stubs.empty() ? nullptr : stubs.back().lock();
    }

    // What the stubs made from now on answer to start().
    bool startResult = true;
    std::vector<std::weak_ptr<FakeServerStub>> stubs;
    std::vector<std::string> hosts;
};
