#pragma once

#include "Randomiser.h"

#include <deque>
#include <vector>

// A random source that answers with the numbers it was given, in order (0 once they run out),
// and records the range of every draw.
class TScriptedRandom : public TRandomSource {
public:
    std::deque<int> Answers;
    std::vector<int> Ranges; // K of every Uniform(K)

    int Uniform(int k) override {
        Ranges.push_back(k);
        if (Answers.empty())
            return 0;
        const int v = Answers.front();
        Answers.pop_front();
        return v;
    }
};
