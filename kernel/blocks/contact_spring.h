#include "kernel/contacts/contact_spring.h"
