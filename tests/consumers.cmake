# Consumers of the header built the ways users build it.
