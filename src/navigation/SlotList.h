// A fixed number of slots kept in order with no gaps, walked by one cursor:
// the storage of the waypoint and route lists.
#pragma once

template <typename T, int N>
class CSlotList {
public:
    int Count() const { return m_count; }
    bool Full() const { return m_count >= N; }
    const T& At(int index) const { return m_slots[index]; }

    // The new last slot, or null when full.
    T* Append() { return Full() ? nullptr : &m_slots[m_count++]; }

    // A slot opened at index (the later ones move up), or null when full or
    // index does not name a slot.
    T* Insert(int index)
    {
        if (index < 0 || index >= m_count || Full())
            return nullptr;
        for (int i = m_count; i > index; --i)
            m_slots[i] = m_slots[i - 1];
        ++m_count;
        return &m_slots[index];
    }

    T* Slot(int index) { return index >= 0 && index < m_count ? &m_slots[index] : nullptr; }

    bool Get(int index, T& out) const
    {
        if (index < 0 || index >= m_count)
            return false;
        out = m_slots[index];
        return true;
    }

    bool First(T& out)
    {
        m_cursor = 0;
        return Get(m_cursor, out);
    }

    bool Next(T& out)
    {
        if (m_cursor < m_count)
            ++m_cursor;
        return Get(m_cursor, out);
    }

    // The later slots move down, keeping their order.
    bool Remove(int index)
    {
        if (index < 0 || index >= m_count)
            return false;
        --m_count;
        for (int i = index; i < m_count; ++i)
            m_slots[i] = m_slots[i + 1];
        m_slots[m_count] = T{};
        return true;
    }

private:
    T m_slots[N];
    int m_count = 0;
    int m_cursor = 0;
};
