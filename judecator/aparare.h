// The judge's small defences against what a class may send or leave: which bytes make a source,
// which addresses are the judge's own machine, and where its scratch folder goes.
#pragma once

#include <string>

namespace judecator {

// Whether `bytes` read as a source text: no byte of a control character but the white space a
// text holds (tab, line breaks, form feed) and the end-of-file mark of old editors; what a
// compiled program or an image is full of.
bool is_source_text(const std::string& bytes);

// Whether a client's address is this machine's own (127.0.0.0/8, ::1, or those as IPv6). The
// tests name loopback addresses to take as other machines' in JUDECATOR_PROBA_ADRESE_DIN_RETEA
// (a comma-separated list).
bool from_this_machine(const std::string& address);

// The scratch folder of the judge on the data folder `data_dir`: one name for each data folder,
// below the system's temporary folder, so that the next start on it finds what a killed judge
// left there.
std::string scratch_folder(const std::string& data_dir);

} // namespace judecator
