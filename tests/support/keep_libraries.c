/* Preloaded in sanitizer runs only: dlclose does nothing, so libraries that were
 * loaded at run time (Mesa's drivers, through SDL and libglvnd) stay mapped until
 * LeakSanitizer looks. Unloaded, the memory they still hold reads as leaked from
 * "<unknown module>", which no suppression can name. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
