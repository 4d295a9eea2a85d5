// The parent's own library called image, with a function of the same kind as ours.
int parentImageWidth() {
    return 7;
}
