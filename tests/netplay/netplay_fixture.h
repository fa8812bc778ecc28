// A model whose host offers netplay through the recording fake table, for the netplay tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "tests/model/model_fixture.h"
#include "tests/netplay/fake_netplay_table.h"

namespace netplay_test {

struct NetplayHost {
    model_test::DsHost ds{"0000000000000000000000000000000000000000"};
    FakeNetplay fake;
    std::unique_ptr<LauncherModel> model = std::make_unique<LauncherModel>();

    // with_table false: the DS host as it ships (no table).
    explicit NetplayHost(bool with_table = true) {
        if (with_table) {
            ds.config.netplay_enabled = 1;
            ds.config.netplay_callbacks = &fake.table;
        }
        launcher_model_init(model.get(), &ds.defaults, &ds.config, "");
        np_reset_state();
        fake.calls.clear();
    }
    ~NetplayHost() { launcher_model_release(model.get()); }
    LauncherModel* m() { return model.get(); }
};

} // namespace netplay_test
