#pragma once
// A list whose storage is kept from one use to the next, so that copying a live list every frame (to
// walk it while callbacks may change the original) allocates nothing once it has grown. A use borrows
// the storage for its scope; a nested use (a callback that comes back in) gets storage of its own.
#include <vector>

namespace engine {

template <class T>
class ReusedList {
public:
    class Borrowed {
    public:
        explicit Borrowed(ReusedList& owner) : mOwner(owner) { mItems.swap(owner.mSpare); }
        ~Borrowed() {
            mItems.clear();
            if (mItems.capacity() > mOwner.mSpare.capacity()) mItems.swap(mOwner.mSpare);
        }
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;

        std::vector<T>& operator*() { return mItems; }
        std::vector<T>* operator->() { return &mItems; }

    private:
        ReusedList& mOwner;
        std::vector<T> mItems;
    };

    // The storage, emptied, for the caller's scope.
    Borrowed Borrow() { return Borrowed(*this); }

private:
    std::vector<T> mSpare;
};

}  // namespace engine
