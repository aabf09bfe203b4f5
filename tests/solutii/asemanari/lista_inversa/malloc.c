#include <stdio.h>
#include <stdlib.h>

typedef struct Celula {
	int v;
	struct Celula *dupa;
} Celula;

int main(void)
{
	Celula *lista = 0, *c;
	int numar;

	for (;;) {
		if (scanf("%d", &numar) != 1 || numar <= 0)
			break;
		c = malloc(sizeof *c);
		if (c == 0)
			return 1;
		c->v = numar;
		c->dupa = lista;
		lista = c;
	}
	for (c = lista; c; c = c->dupa)
		printf("%d ", c->v);
	putchar('\n');
	return 0;
}
