/*
 * Keeps a per-thread chain of open budgets: each constructor makes itself the current budget and
 * remembers the previous one, and each destructor restores it, so budgets must end in the reverse
 * order of opening. The static functions act only on the innermost budget.
 */
#include "SampleBudget.h"

#include <algorithm>
#include <limits>

namespace {
thread_local SampleBudget *openBudget = nullptr;
}

SampleBudget::SampleBudget(qint64 limit)
    : m_limit(std::max<qint64>(limit, 0))
    , m_previous(openBudget)
{
    openBudget = this;
}

SampleBudget::~SampleBudget()
{
    openBudget = m_previous;
}

bool SampleBudget::admitSample()
{
    SampleBudget *budget = openBudget;
    if (!budget)
        return true;
    if (budget->m_admitted >= budget->m_limit) {
        budget->m_exceeded = true;
        return false;
    }
    ++budget->m_admitted;
    return true;
}

qint64 SampleBudget::reservableSamples(qint64 wanted)
{
    SampleBudget *budget = openBudget;
    if (!budget || wanted <= 0)
        return std::max<qint64>(wanted, 0);
    // With a limit of 100, 70 already reserved and 50 wanted, 30 are granted and the reserved
    // count reaches 100.
    const qint64 granted = std::min(wanted, budget->m_limit - budget->m_reserved);
    budget->m_reserved += granted;
    return granted;
}

qint64 SampleBudget::remainingSamples()
{
    if (!openBudget)
        return std::numeric_limits<qint64>::max() - 1;
    return openBudget->m_limit - openBudget->m_admitted;
}

bool SampleBudget::isExhausted()
{
    return openBudget && openBudget->m_exceeded;
}
