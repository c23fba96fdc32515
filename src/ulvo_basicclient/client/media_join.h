#pragma once
// The join of the two queue answers behind the feeder query: each feeder of the status answer with the roll
// loaded in it and that roll's media type and roll size from the configuration answer. Each answer is indexed
// once, so the join costs time in proportion to the answers' sizes.

#include "queue_answers.h"
#include "web_service_client.h"

namespace ulvo::client {

// A receiver's record of a media type resource.
MediaTypeInfo media_type_record(const datRes__MediaType& resource);

// Hands `receiver` each feeder of the status answer's first printer, in the answer's order, with its media.
void JoinFeeders(const ns2__GetQueueStatusResponse& status, const apiCap__GetQueueConfigurationResponse& configuration,
                 IFeederList& receiver);

}  // namespace ulvo::client
