// The simulated host framework: the answer to every member the module calls, from the game
// state, reported to the observer; framework_members.cpp hands the calls on through HostCalls.
#pragma once

// Hands the framework's members these answers. Done once before anything runs, so that even a
// module loaded before the first host::Reset is answered; host::Reset does it again.
void ConnectHostFramework();
