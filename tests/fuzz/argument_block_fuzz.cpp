// Fuzzes the reading of instance-channel messages: argument blocks, the close request and anything else.
#include <cstdlib>

#include "commands/argument_block.h"
#include "commands/start_up.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const sondel::ForwardedMessage message = sondel::readForwardedMessage(std::vector<uint8_t>(data, data + size));
    if (message.kind != sondel::ForwardedMessage::Kind::Arguments) return 0;
    if (message.arguments.size() > sondel::kMaxBlockArguments) std::abort();
    for (const std::string& argument : message.arguments)
        if (argument.size() >= sondel::kArgumentSlotBytes || argument.find('\0') != std::string::npos) std::abort();
    // What was read travels on unchanged.
    const std::vector<uint8_t> again = sondel::buildArgumentBlock(message.arguments);
    if (sondel::parseArgumentBlock(again.data(), again.size()) != message.arguments) std::abort();
    return 0;
}
