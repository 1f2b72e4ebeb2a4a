#pragma once
// The marks of a counted section, answered by the preloaded tally
// (tally.c): what runs between begin and end is what the section costs.
extern "C" {
void timpa_cost_begin(const char* section);
void timpa_cost_begin_at_start(const char* section);
void timpa_cost_end(const char* section);
}

