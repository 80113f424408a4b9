/* Graphviz's qsort on Windows: a stable merge sort, as glibc's qsort is. The dot layout sorts
 * edges and nodes whose keys tie; msvcrt's quicksort leaves ties in another order than glibc's
 * merge sort does, and the layout would differ from Linux's. */
#undef qsort /* the library's own, below, when memory runs out */
#include <stdlib.h>
#include <string.h>

typedef int (*compare_t)(const void *, const void *);

static void merge_sort(char *items, char *scratch, size_t count, size_t size, compare_t compare)
{
    if (count < 2)
        return;
    const size_t left_count = count / 2;
    char *right = items + left_count * size;
    merge_sort(items, scratch, left_count, size, compare);
    merge_sort(right, scratch, count - left_count, size, compare);
    char *left = items, *left_end = right, *right_end = items + count * size, *out = scratch;
    /* Ties are taken from the left: the earlier item stays first. */
    while (left < left_end && right < right_end) {
        char **from = compare(left, right) <= 0 ? &left : &right;
        memcpy(out, *from, size);
        out += size;
        *from += size;
    }
    memcpy(out, left, (size_t)(left_end - left));
    out += left_end - left;
    memcpy(out, right, (size_t)(right_end - right));
    memcpy(items, scratch, count * size);
}

void gv_stable_qsort(void *items, size_t count, size_t size, compare_t compare)
{
    if (count < 2 || size == 0)
        return;
    char *scratch = malloc(count * size);
    if (!scratch) {
        qsort(items, count, size, compare); /* out of memory: unstable, but sorted */
        return;
    }
    merge_sort(items, scratch, count, size, compare);
    free(scratch);
}
