// What an accessor hands out for a bad index after its assertion: a default object
// that is not part of any container. It is made anew on every call, so whatever a
// caller wrote into it is never read back.
#pragma once

template <typename T>
T& EmptyObject()
{
    static T empty;
    empty = T();
    return empty;
}
