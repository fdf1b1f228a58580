// The host's typed list on its stack as description nodes, read through
// the host's own operations (MlistGetFieldNumber, listentry, cvstr_): the
// path of the host functions flsencode and evalfls.
#ifndef OVRIN_MODEL_STACK_DESCRIPTION_H
#define OVRIN_MODEL_STACK_DESCRIPTION_H

#include "model/description_node.h"

namespace ovrin::model {

// The node of the variable whose header is `header`. Stateless: the node
// stays valid while the header does.
Node stack_node(int *header);

}  // namespace ovrin::model

#endif
